#include <iostream>
#include <string>
#include <vector>

#include "cli/ctl.h"
#ifdef R88CTL_SESSION_BUS
#include "cli/qt/dbus_running_program.h"
#endif

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
#ifdef R88CTL_SESSION_BUS
    // Asked only by the commands that may go through a running program.
    r88::CDBusRunningProgram program(argc, argv);
    return r88::RunCtl(args, std::cout, std::cerr, nullptr, &program);
#else
    return r88::RunCtl(args, std::cout, std::cerr, nullptr);
#endif
}
