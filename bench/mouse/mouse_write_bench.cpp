// Host CPU time of writing a whole profile to the emulated mouse: key block,
// macro image and settings block (the profile-selected sequence). The 10 ms
// wait before each end command is sleep, so it shows in the real time only.
//
// The emulated firmware answers inside the host's write, on the writing
// thread; its work is timed apart (the thread's CPU clock around each report
// it takes) and taken off, so host_cpu_ms is what the host itself spent per
// write.
//
// BM_MouseStallWithoutReceiverLink: the worst wait of one operation when the
// receiver stops answering (the mouse out of range, time-outs of 5000 ms):
// the first link query waits out its read twice (the echo check reads once
// more), about 10 s, and the operation gives up there; nothing waits after it.
#include <benchmark/benchmark.h>
#include <time.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

#include "bench/sim/timed_firmware.h"
#include "bench/sim/write_cpu_counters.h"
#include "mouse/mouse_protocol.h"
#include "mouse/mouse_write_sequences.h"
#include "sim/emulated_devices.h"
#include "sim/emulated_firmware.h"
#include "sim/factory_memories.h"
#include "sim/sim_bus.h"
#include "sim/usb_frame_clock.h"
#include "tests/sim/bus_paths.h"

namespace r88 {
namespace {

using bench::TimedFirmware;

MouseProfileWrite SampleProfile(bool withMacros) {
    MouseProfileWrite profile;
    profile.buttons.assign(kMouseDefaultButtonCodes.begin(), kMouseDefaultButtonCodes.end());
    profile.settings.light = {.effect = 3, .brightness = 4, .speed = 2, .red = 0xFF};
    profile.settings.stages.assign(kMouseDpiStages, DpiStage{1, 0, 31, 31, 0xFF, 0, 0});
    profile.settings.corrections = {{.pixThresh = 4, .minSq = 2, .select = 1, .name = "on"}};
    if (withMacros) {
        // A full macro memory, as the store builds it.
        profile.macros = [](size_t capacity, std::vector<uint8_t>& image) {
            image.assign(capacity, 0x11);
            return 0;
        };
    }
    return profile;
}

void BM_WriteMouseProfile(benchmark::State& state) {
    const bool withMacros = state.range(0) != 0;
    auto bus = std::make_shared<sim::SimHidBus>();
    bus->SetReplyLatency(sim::kUsbReplyLatencyMs);  // as hardware answers
    const auto reference = sim::MakeEmulatedMouse(0x1234, 0x5678);
    auto firmware = std::make_shared<TimedFirmware>(
        std::make_shared<sim::EmulatedFirmware>(sim::MouseFactoryMemories(), reference->CommandInterface()),
        std::this_thread::get_id());
    auto device = std::make_shared<sim::SimDevice>(reference->Model(), firmware);
    bus->Plug(device);
    CHidCommandChannel channel(bus);
    if (!channel.OpenHid(test::CommandInterfacePath(*bus))) {
        state.SkipWithError("open failed");
        return;
    }
    CMouseProtocol mouse(channel);
    if (mouse.ReadConnection() != kResultOk) {
        state.SkipWithError("connection read failed");
        return;
    }
    const MouseProfileWrite profile = SampleProfile(withMacros);
    MeasureWriteCpu(state, *firmware, [&] { return WriteSelectedMouseProfile(mouse, profile).macros; });
}
BENCHMARK(BM_WriteMouseProfile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Arg: the operation (0 settings, 1 key block, 2 macros, 3 power status).
void BM_MouseStallWithoutReceiverLink(benchmark::State& state) {
    auto bus = std::make_shared<sim::SimHidBus>();
    bus->SetReplyLatency(sim::kUsbReplyLatencyMs);  // as hardware answers
    const auto device = sim::MakeEmulatedMouse(0x1234, 0x5678);
    bus->Plug(device);
    CHidCommandChannel channel(bus);
    if (!channel.OpenHid(test::CommandInterfacePath(*bus))) {
        state.SkipWithError("open failed");
        return;
    }
    CMouseProtocol mouse(channel);
    if (mouse.ReadConnection() != kResultOk) {
        state.SkipWithError("connection read failed");
        return;
    }
    channel.SetSlow(true);
    const MouseProfileWrite profile = SampleProfile(true);
    const std::function<int()> ops[] = {
        [&] { return mouse.WriteSettings(profile.settings, 0, {}); },
        [&] { return mouse.WriteKeyAssignments(0, profile.buttons); },
        [&] { return mouse.WriteMacros(profile.macros); },
        [&] { return mouse.ReadPowerStatus() ? 1 : 0; },
    };
    const std::function<int()>& op = ops[state.range(0)];
    double worstMs = 0;
    for (auto _ : state) {
        // The receiver goes silent: every packet from now on is taken and never answered.
        device->Faults().Arm({.kind = sim::FaultKind::kNoReply, .times = 1000});
        const auto from = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(op());
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count();
        state.SetIterationTime(ms / 1000);
        worstMs = std::max(worstMs, ms);
        device->Faults().Clear();
    }
    state.counters["worst_stall_ms"] = worstMs;
}
BENCHMARK(BM_MouseStallWithoutReceiverLink)
    ->DenseRange(0, 3)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace r88
