// Writes one seed per command_reply scenario into the folder given: the
// scenario run once against the emulated device of its kind, with every
// reply recorded in the scripted interface's form (fuzz/fuzz_hid.h).
//
//   fuzz_seed_capture fuzz/corpus/command_reply
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "fuzz/command_scenarios.h"
#include "fuzz/fuzz_hid.h"
#include "sim/emulated_devices.h"
#include "sim/sim_bus.h"

namespace {

using r88::fuzz::CommandScenario;

struct Seed {
    CommandScenario scenario;
    r88::sim::SimDeviceKind device;
    const char* pathTag;  // of the command interface
    const char* file;
};

constexpr Seed kSeeds[] = {
    {CommandScenario::kKeyboard, r88::sim::SimDeviceKind::kKeyboard, "&col04", "keyboard"},
    {CommandScenario::kMouse, r88::sim::SimDeviceKind::kMouse, "&col04", "mouse"},
    {CommandScenario::kReceiverMouse, r88::sim::SimDeviceKind::kMouse, "&col04", "receiver_mouse"},
    {CommandScenario::kMousePad, r88::sim::SimDeviceKind::kMousePad, "&col04", "mouse_pad"},
    {CommandScenario::kHeadset, r88::sim::SimDeviceKind::kHeadset, "mi_03", "headset"},
    {CommandScenario::kRawCommands, r88::sim::SimDeviceKind::kKeyboard, "&col04", "raw_commands"},
};

// 100-byte buffer at offset 0, the keyboard's key table (126 x 3), 6 bytes
// read at once, a whole reply buffer.
constexpr r88::fuzz::RawParameters kRaw = {100, 0, 0, 0, 0x7A, 0x01, 6, 64};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seed_capture FOLDER\n");
        return 2;
    }
    for (const Seed& seed : kSeeds) {
        auto bus = std::make_shared<r88::sim::SimHidBus>();
        const auto device = r88::sim::MakeEmulatedDevice(seed.device);
        bus->Plug(device);
        std::string path;
        for (const std::string& p : bus->Paths())
            if (p.find(seed.pathTag) != std::string::npos) path = p;
        auto recording = std::make_shared<r88::fuzz::RecordingHidBackend>(bus);
        r88::fuzz::RunCommandScenario(seed.scenario, recording, path, kRaw);

        std::ofstream out(std::string(argv[1]) + "/" + seed.file, std::ios::binary | std::ios::trunc);
        out.put(static_cast<char>(seed.scenario));
        if (seed.scenario == CommandScenario::kRawCommands)
            out.write(reinterpret_cast<const char*>(kRaw.data()), static_cast<std::streamsize>(kRaw.size()));
        const std::vector<std::uint8_t>& entries = recording->Entries();
        out.write(reinterpret_cast<const char*>(entries.data()),
                  static_cast<std::streamsize>(entries.size()));
        std::printf("%s: %zu bytes of replies\n", seed.file, entries.size());
    }
    return 0;
}
