#include "cli/running_program.h"

namespace r88 {

int ExitCodeOfProgramError(const std::string& errorName) {
    // What the caller passed is at fault: a usage error, as r88ctl's own checks give.
    if (errorName == kBusErrorInvalidArgument || errorName == kBusErrorRefused) return 2;
    return 1;
}

}  // namespace r88
