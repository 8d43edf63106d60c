// tarvik-zone's run when an allocation fails, wherever it fails once the options are read: the
// program ends with its own message and status 1 or 2, never through std::terminate.
// Allocations are made to fail one by one through a replaced operator new, which is why this test
// is a program of its own. The options' parser, CLI11, allocates inside functions that may not
// throw (2.4 does so while an option is added), where a failing allocation ends any program; the
// failures start after the allocations of reading the options.

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/ZoneCommand.h"
#include "cli/ZoneSettings.h"

namespace {

// How many more allocations succeed; -1 for all of them. And how many were made.
std::atomic<long> allocationsLeft{-1};
std::atomic<long> allocationsMade{0};

}  // namespace

void* operator new(std::size_t size) {
    allocationsMade.fetch_add(1);
    if (allocationsLeft.load() >= 0 && allocationsLeft.fetch_sub(1) == 0) throw std::bad_alloc();
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

TEST(ZoneCommand, AnAllocationThatFailsEndsTheRunWithAStatus) {
    const std::vector<std::string> arguments = {"tarvik-zone", "--digits", "15", "45", "52.5"};
    long optionAllocations = 0;
    for (int round = 0; round < 2; ++round) {  // the second, once whatever is made once is made
        tarvik::cli::ZoneSettings settings;
        allocationsMade = 0;
        ASSERT_EQ(tarvik::cli::ZoneOptions::Read(arguments, settings), 0);
        optionAllocations = allocationsMade.load();
    }
    bool completed = false;
    for (long failing = optionAllocations; failing < 100000 && !completed; ++failing) {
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
