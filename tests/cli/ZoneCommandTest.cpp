// tarvik-zone's run when an allocation fails, wherever it fails: the program ends with its own
// message and status 1 or 2, never through std::terminate. Allocations are made to fail one by
// one through a replaced operator new, which is why this test is a program of its own.

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/ZoneCommand.h"

namespace {

// How many more allocations succeed; -1 for all of them.
std::atomic<long> allocationsLeft{-1};

}  // namespace

void* operator new(std::size_t size) {
    if (allocationsLeft.load() >= 0 && allocationsLeft.fetch_sub(1) == 0) throw std::bad_alloc();
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

TEST(ZoneCommand, AnAllocationThatFailsEndsTheRunWithAStatus) {
    const std::vector<std::string> arguments = {"tarvik-zone", "--digits", "15", "45", "52.5"};
    bool completed = false;
    for (long failing = 0; failing < 100000 && !completed; ++failing) {
        allocationsLeft = failing;
        int status = -1;
        try {
            status = tarvik::cli::ZoneCommand().Run(arguments);
        } catch (...) {
            allocationsLeft = -1;
            FAIL() << "an exception left the run when allocation " << failing << " failed";
        }
        completed = allocationsLeft.load() >= 0;  // every allocation of the run succeeded
        allocationsLeft = -1;
        if (completed) {
            EXPECT_EQ(status, 0) << "with no allocation failing";
        } else {
            EXPECT_TRUE(status == 1 || status == 2) << "allocation " << failing << " failed: status " << status;
        }
    }
    EXPECT_TRUE(completed);
}
