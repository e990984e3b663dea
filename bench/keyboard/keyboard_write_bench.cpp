// Host CPU time of writing a whole profile to the emulated keyboard: key
// block, macro image and settings record (the profile-selected sequence).
// Goal: under 2 ms CPU. The 10 ms wait before each end command is sleep, so
// it shows in the real time only.
//
// The emulated firmware answers inside the host's write, on the writing
// thread, so the thread's CPU time holds the firmware's work too. The
// firmware is therefore timed apart (the thread's CPU clock around each
// report it takes) and taken off: host_cpu_ms is what the host itself
// spent per write, the emulated bus's report queues (in the place of the
// kernel's hidraw node) included. other_threads_cpu_ms is the CPU the rest
// of the process spent meanwhile: it shows that no other thread does part
// of the work.
#include <benchmark/benchmark.h>
#include <time.h>

#include <cstdint>
#include <thread>
#include <vector>

#include "bench/sim/timed_firmware.h"
#include "bench/sim/write_cpu_counters.h"
#include "keyboard/keyboard_protocol.h"
#include "keyboard/keyboard_write_sequences.h"
#include "sim/emulated_devices.h"
#include "sim/emulated_firmware.h"
#include "sim/factory_memories.h"
#include "sim/sim_bus.h"
#include "sim/usb_frame_clock.h"
#include "tests/sim/bus_paths.h"

namespace r88 {
namespace {

using bench::TimedFirmware;

void BM_WriteKeyboardProfile(benchmark::State& state) {
    const bool withMacros = state.range(0) != 0;
    auto bus = std::make_shared<sim::SimHidBus>();
    bus->SetReplyLatency(sim::kUsbReplyLatencyMs);  // as hardware answers
    // The emulated keyboard's model and factory memories, its firmware timed.
    const auto reference = sim::MakeEmulatedKeyboard();
    auto firmware =
        std::make_shared<TimedFirmware>(std::make_shared<sim::EmulatedFirmware>(
                                            sim::KeyboardFactoryMemories(), reference->CommandInterface()),
                                        std::this_thread::get_id());
    auto device = std::make_shared<sim::SimDevice>(reference->Model(), firmware);
    bus->Plug(device);
    const std::string path = test::CommandInterfacePath(*bus);
    CHidCommandChannel channel(bus);
    if (!channel.OpenHid(path)) {
        state.SkipWithError("open failed");
        return;
    }
    CKeyboardProtocol keyboard(channel);
    if (keyboard.ReadConnection() != kResultOk) {
        state.SkipWithError("connection read failed");
        return;
    }

    KeyboardProfileWrite profile;
    profile.keyList.resize(kKeyboardUiKeys);
    for (size_t j = 0; j < kKeyboardUiKeys; ++j) profile.keyList[j].current.code = kDefaultKeyLayout[j];
    profile.light = {.effect = 3, .brightness = 4, .speed = 2, .red = 0xFF};
    if (withMacros) {
        // A full macro memory, as the store builds it.
        profile.macros = [](size_t capacity, std::vector<uint8_t>& image) {
            image.assign(capacity, 0x11);
            return 0;
        };
    }
    MeasureWriteCpu(state, *firmware, [&] { return WriteSelectedProfile(keyboard, profile).macros; });
}
BENCHMARK(BM_WriteKeyboardProfile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace r88
