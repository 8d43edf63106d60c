#include "cli/SystemCalls.h"
#include "cli/ZoneCommand.h"

int main(int argc, char* argv[]) {
    try {
        return tarvik::cli::ZoneCommand().Run(tarvik::cli::SystemCalls::Arguments(argc, argv));
    } catch (...) {
        return 2;  // not even the arguments could be taken: nothing has been written
    }
}
