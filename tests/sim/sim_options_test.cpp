/*
 * Tests that turn --sim-fault and --sim-latency texts into armed faults and a reply delay, then
 * check that a simulated setup built from them carries those faults. ParseSimFaults appends one
 * SimFaultOption per item to the caller's vector. On a refused text it must add nothing and give a
 * single-line problem that starts with the option's name. ParseSimLatency writes milliseconds or a
 * problem in the same way. The last test parses into SimOptions, builds the setup with
 * MakeSimulatedSetup, and sends commands through CHidDevice to see which faults last for one
 * command and which for all of them.
 */
#include "sim/sim_options.h"

#include <gtest/gtest.h>

#include "device/hid_command_set.h"
#include "device/hid_device.h"
#include "sim/simulated_setup.h"
#include "tests/sim/bus_paths.h"
#include "tests/sim/fresh_host_fixture.h"

namespace r88::sim {
namespace {

using Kind = SimDeviceKind;

// Each case lists the faults a text must arm, in order. no-reply and unplug count once. silent,
// late, stall and wrong-echo count kEveryPacket. silent arms the same kNoReply as no-reply and
// differs only in that count. late=10000 is the highest delay accepted; 10001 is refused in the
// next test.
TEST(SimFaultOption, AcceptedTextsAndTheFaultsTheyArm) {
    struct Case {
        const char* text;
        std::vector<std::tuple<Kind, FaultKind, unsigned /*times*/, unsigned /*delayMs*/>> faults;
    };
    const Case cases[] = {
        {"keyboard:no-reply", {{Kind::kKeyboard, FaultKind::kNoReply, 1, 0}}},
        {"mousepad:silent", {{Kind::kMousePad, FaultKind::kNoReply, kEveryPacket, 0}}},
        {"headset:late=25", {{Kind::kHeadset, FaultKind::kLateReply, kEveryPacket, 25}}},
        {"mouse:stall", {{Kind::kMouse, FaultKind::kStallWrite, kEveryPacket, 0}}},
        {"keyboard:unplug", {{Kind::kKeyboard, FaultKind::kUnplug, 1, 0}}},
        {"keyboard:wrong-echo", {{Kind::kKeyboard, FaultKind::kWrongEcho, kEveryPacket, 0}}},
        {"keyboard:late=10000", {{Kind::kKeyboard, FaultKind::kLateReply, kEveryPacket, 10000}}},
        // An item without a kind belongs to the one before it.
        {"keyboard:late=5,wrong-echo,headset:silent",
         {{Kind::kKeyboard, FaultKind::kLateReply, kEveryPacket, 5},
          {Kind::kKeyboard, FaultKind::kWrongEcho, kEveryPacket, 0},
          {Kind::kHeadset, FaultKind::kNoReply, kEveryPacket, 0}}},
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE adds the case text to every failure inside this iteration, so a failed
        // expectation shows which text caused it.
        SCOPED_TRACE(c.text);
        std::vector<SimFaultOption> faults;
        std::string problem;
        // ASSERT returns from the whole test function, not just this iteration, so one refused
        // text stops the remaining cases and prints the parser's problem.
        ASSERT_TRUE(ParseSimFaults(c.text, faults, problem)) << problem;
        ASSERT_EQ(faults.size(), c.faults.size());
        for (size_t i = 0; i < faults.size(); ++i) {
            // The tuple order is device kind, fault kind, times, delay in milliseconds.
            const auto& [kind, fault, times, delayMs] = c.faults[i];
            EXPECT_EQ(faults[i].kind, kind);
            EXPECT_EQ(faults[i].fault.kind, fault);
            EXPECT_EQ(faults[i].fault.times, times);
            EXPECT_EQ(faults[i].fault.delayMs, delayMs);
            EXPECT_FALSE(faults[i].fault.command.has_value());  // every command
            EXPECT_EQ(faults[i].fault.chunk, 0u);               // from the first on
        }
    }
}

// Each case pairs a refused text with a fragment its problem must contain. A trailing comma counts
// as an empty fault. In the last case a valid first item does not save the text: the whole text is
// refused at the unknown device.
TEST(SimFaultOption, RefusedTextsSayWhyInOneLineAndAddNothing) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "names no device"},
        {"silent", "names no device"},
        {"keyboard", "names no device"},
        {"mice:silent", "unknown device \"mice\""},
        {"Keyboard:silent", "unknown device \"Keyboard\""},
        {"keyboard:", "unknown fault \"\""},
        {"keyboard:explode", "unknown fault \"explode\""},
        {"keyboard:silent,", "unknown fault \"\""},
        {"keyboard:late", "needs =MS"},
        {"keyboard:late=", "needs =MS"},
        {"keyboard:late=0", "needs =MS"},
        {"keyboard:late=-5", "needs =MS"},
        {"keyboard:late=5ms", "needs =MS"},
        {"keyboard:late=10001", "needs =MS"},
        {"keyboard:late=99999999999", "needs =MS"},
        {"keyboard:silent=3", "takes no value"},
        {"keyboard:silent,mice:stall", "unknown device \"mice\""},
    };
    for (const auto& [text, why] : cases) {
        SCOPED_TRACE(text);
        // Because the vector already holds one entry, the size check below proves that a refused
        // text appends nothing, even when its earlier items would have parsed.
        std::vector<SimFaultOption> faults(1);  // one from an earlier option
        std::string problem;
        EXPECT_FALSE(ParseSimFaults(text, faults, problem));
        EXPECT_NE(problem.find(why), std::string::npos) << problem;
        // rfind with position 0 can only match at the start, so the result is 0 exactly when the
        // problem begins with the option's name.
        EXPECT_EQ(problem.rfind("--sim-fault: ", 0), 0u) << problem;
        EXPECT_EQ(problem.find('\n'), std::string::npos);
        EXPECT_EQ(faults.size(), 1u);
    }
}

// Accepts 0 through 10000 and allows leading zeros ("007" gives 7). Unlike late=, a latency of 0
// is allowed. Signs, fractions, unit suffixes, leading spaces, the empty text and values that
// overflow are refused.
TEST(SimLatencyOption, TakesWholeMillisecondsUpToTenSeconds) {
    const std::pair<const char*, std::optional<unsigned>> cases[] = {
        {"0", 0u},
        {"2", 2u},
        {"10000", 10000u},
        {"007", 7u},
        {"", std::nullopt},
        {"-1", std::nullopt},
        {"1.5", std::nullopt},
        {"2ms", std::nullopt},
        {" 2", std::nullopt},
        {"10001", std::nullopt},
        {"99999999999", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        // 12345 matches no expected value, so a success that left ms unwritten would fail the
        // check.
        unsigned ms = 12345;
        std::string problem;
        EXPECT_EQ(ParseSimLatency(text, ms, problem), expected.has_value());
        if (expected) {
            EXPECT_EQ(ms, *expected);
        } else {
            EXPECT_EQ(problem.rfind("--sim-latency: ", 0), 0u) << problem;
            EXPECT_EQ(problem.find('\n'), std::string::npos);
        }
    }
}

// What the options arm is there before the host sends anything, and the
// lasting faults outlive every command.
TEST(SimFaultOption, TheSimulatedSetupArmsThemForTheWholeRun) {
    // Zero reply latency lets an answering device reply well inside the 50 ms read used by
    // exchange, so a failed read means the fault held the reply back.
    SimOptions options{.replyLatencyMs = 0};
    std::string problem;
    ASSERT_TRUE(ParseSimFaults("keyboard:silent,mousepad:no-reply,mouse:stall", options.faults, problem));
    const SimulatedSetup setup = MakeSimulatedSetup(options);
    EXPECT_EQ(setup.keyboard->Faults().Armed(), 1u);
    EXPECT_EQ(setup.mousePad->Faults().Armed(), 1u);
    // The headset was named by no item, so it has nothing armed.
    EXPECT_EQ(setup.headset->Faults().Armed(), 0u);
    // The mouse's fault is one fault of the mouse, by cable and through its receiver.
    EXPECT_EQ(setup.mouse->Faults().Armed(), 1u);
    // The cable mouse and its receiver return the same fault list by address, so a fault armed on
    // the mouse also applies through the receiver.
    EXPECT_EQ(&setup.mouseReceiver->Faults(), &setup.mouse->Faults());

    // exchange opens the device's command interface by bus path, with the vendor id choosing
    // between two interface names. It writes one sealed kCmdBegin packet and reports whether any
    // reply arrives within 50 ms.
    auto exchange = [&](EmulatedDevice& device) {
        CHidDevice hid(setup.bus);
        const std::string path = test::PathWith(
            *setup.bus, device.Model().vendorId == 0x320F ? "pid_502b&mi_01&col04" : "pid_6627&mi_01&col04");
        EXPECT_TRUE(hid.Open(path, true, true, true, false));
        CommandPacket request{};
        request[kPacketReportId] = kCommandReportId;
        request[kPacketCommand] = kCmdBegin;
        SealCommandPacket(request);
        EXPECT_TRUE(hid.Write(request.data(), request.size(), 1000));
        CommandPacket reply{};
        return hid.Read(reply.data(), reply.size(), 50);
    };
    // A fault counted kEveryPacket does not run down: three commands go unanswered and the fault
    // is still armed afterwards.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(exchange(*setup.keyboard)) << "command " << i;
    EXPECT_EQ(setup.keyboard->Faults().Armed(), 1u);  // silent for good
    EXPECT_FALSE(exchange(*setup.mousePad));
    // no-reply is counted once, so the first command drops its reply, the second is answered, and
    // nothing stays armed.
    EXPECT_TRUE(exchange(*setup.mousePad));  // only the one command went unanswered
    EXPECT_EQ(setup.mousePad->Faults().Armed(), 0u);
}

}  // namespace
}  // namespace r88::sim
