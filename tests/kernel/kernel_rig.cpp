/*
 * Reads the guest's environment for paths and flags, sends one-line commands to the device
 * programs through the FIFOs named there, polls a condition until a deadline, runs one discovery
 * scan to find connected slots, and runs r88ctl under a shell with a time bound. The helpers keep
 * no state between calls; each RunCtl run rewrites the same stderr file in the work directory.
 */
#include "tests/kernel/kernel_rig.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include "device/device_discovery.h"

namespace r88::kernel {
namespace {

// Discards every posted message and answers each sent one with 0, so discovery can run without a
// real window.
class IgnoredMessages : public IMessageSink {
public:
    void PostMessage(unsigned, uintptr_t, intptr_t) override {}
    intptr_t SendMessage(unsigned, uintptr_t, intptr_t) override { return 0; }
};

// Single-quotes text for the shell; each embedded quote becomes '\'' (close, escaped quote,
// reopen), so it's becomes 'it'\''s'.
std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string ReadWhole(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

std::string RigValue(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

bool InGuest() {
    return RigValue("KERNEL_TEST_GUEST") == "1";
}

namespace {

// O_NONBLOCK makes opening a FIFO for writing fail at once when no program holds its read end,
// instead of hanging the check; a short write also counts as failure.
bool TellProgram(const char* fifoVariable, const std::string& command) {
    const std::string fifo = RigValue(fifoVariable);
    const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    const std::string line = command + "\n";
    const bool written = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    ::close(fd);
    return written;
}

}  // namespace

bool TellKeyboard(const std::string& command) {
    return TellProgram("KERNEL_TEST_KEYBOARD_CONTROL", command);
}

bool TellPad(const std::string& command) {
    return TellProgram("KERNEL_TEST_PAD_CONTROL", command);
}

bool TellHeadset(const std::string& command) {
    return TellProgram("KERNEL_TEST_HEADSET_CONTROL", command);
}

// done runs before the limit is tested, so it is called at least once, and a condition already
// true returns 0 ms even for a zero limit.
std::optional<std::chrono::milliseconds> WaitUntil(const std::function<bool()>& done,
                                                   std::chrono::milliseconds limit) {
    const auto start = std::chrono::steady_clock::now();
    while (true) {
        const auto took =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        if (done()) return took;
        if (took > limit) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// One RunOnce gives the slots as they are now; discovery's window messages go nowhere.
std::vector<DeviceInterfaceSlot> ScanSlots(std::shared_ptr<IHidBackend> backend) {
    IgnoredMessages window;
    CDeviceDiscovery discovery(window, std::move(backend));
    discovery.RunOnce();
    return discovery.Slots();
}

std::optional<DeviceInterfaceSlot> FindConnected(const std::vector<DeviceInterfaceSlot>& slots, uint16_t type,
                                                 uint16_t subType) {
    // The first matching slot in scan order wins.
    for (const DeviceInterfaceSlot& slot : slots)
        if (slot.connected != 0 && slot.type == type && slot.subType == subType) return slot;
    return std::nullopt;
}

// stdout comes through the pipe and stderr through a file that each run overwrites; status is
// timeout's exit code, 124 when the time ran out, and -1 when popen failed or the shell did not
// exit normally.
ProgramRun RunCtl(const std::vector<std::string>& args, int seconds, bool asNobody) {
    const std::string errFile = RigValue("KERNEL_TEST_WORK") + "/r88ctl.err";
    std::string command = "timeout " + std::to_string(seconds) + " ";
    if (asNobody) command += "setpriv --reuid=65534 --regid=65534 --clear-groups ";
    command += Quoted(RigValue("KERNEL_TEST_R88CTL"));
    for (const std::string& a : args) command += " " + Quoted(a);
    command += " 2>" + Quoted(errFile);
    ProgramRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char chunk[4096];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) run.out.append(chunk, n);
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.err = ReadWhole(errFile);
    return run;
}

}  // namespace r88::kernel
