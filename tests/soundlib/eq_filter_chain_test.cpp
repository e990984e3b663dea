// The equaliser stage's filters and how it finds the headset's sink: gains
// held to range, a pre-gain that keeps every curve at or below 0 dB, module
// arguments that name what the stage needs, and the sink matching.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "soundlib/eq_filter_chain.h"
#include "soundlib/pipewire_eq_stage.h"

namespace r88 {
namespace {

TEST(EqFilterChain, GainsOutOfRangeAreHeldAndNonNumbersAreFlat) {
    const double inf = std::numeric_limits<double>::infinity();
    const EqGains clamped =
        ClampEqGains({100, -100, inf, -inf, std::nan(""), 24, -24, 12.5, 0, -3});
    EXPECT_EQ(clamped, (EqGains{24, -24, 24, -24, 0, 24, -24, 12.5, 0, -3}));
}

struct PreGainCase {
    const char* what;
    EqGains gains;
    double low, high;  // the pre-gain lies inside
};

TEST(EqFilterChain, PreGainIsMinusTheHighestCombinedBoost) {
    const PreGainCase cases[] = {
        {"flat", {}, 0, 0},
        {"cuts only", {-6, -6, -3, 0, 0, 0, -12, 0, 0, 0}, 0, 0},
        {"one band", {0, 0, 0, 0, 0, 6, 0, 0, 0, 0}, -6.05, -5.95},
        // Neighbours add up: the whole boost is above either band alone.
        {"two neighbours", {0, 0, 0, 0, 12, 12, 0, 0, 0, 0}, -20, -12.5},
        // Wild values are held at 24 dB first.
        {"held", {0, 0, 0, 0, 0, 0, 0, 0, 0, 500}, -24.5, -23.5},
    };
    for (const PreGainCase& c : cases) {
        SCOPED_TRACE(c.what);
        const double pre = EqPreGainDb(c.gains);
        EXPECT_GE(pre, c.low);
        EXPECT_LE(pre, c.high);
        // Nothing of the curve with its pre-gain is above 0 dB.
        for (double hz = 20; hz < 20000; hz *= 1.01)
            EXPECT_LE(EqCurveResponseDb(ClampEqGains(c.gains), hz) + pre, 0.01) << hz;
    }
}

TEST(EqFilterChain, ArgumentsBuildTenBandsInFrontOfTheHeadset) {
    EqStageNames names{"stage", "Headset \"EQ\"", "stage.output", "alsa_output.usb-X", 100000};
    const std::string args = FilterChainArguments(names, {1, 2, 3, 4, 5, 6, 7, 8, 9, 99});
    for (const char* part :
         {"node.name = \"stage\"", "target.object = \"alsa_output.usb-X\"", "priority.session = 100000",
          "media.class = Audio/Sink", "node.dont-reconnect = true", "\"Headset \\\"EQ\\\"\"",
          "name = eq_band_10 label = bq_peaking control = { \"Freq\" = 16000.0000 \"Q\" = 1.4100 \"Gain\" = 24.0000",
          "{ output = \"eq_band_9:Out\" input = \"eq_band_10:In\" }", "outputs = [ \"eq_band_10:Out\" ]"})
        EXPECT_NE(args.find(part), std::string::npos) << part << "\n" << args;
    EXPECT_EQ(EqBandControl(0), "eq_band_1:Gain");
}

struct SinkCase {
    const char* what;
    SinkProperties node;
    EqSinkMatch match;
    bool headset;
};

TEST(EqStageSink, TheHeadsetsSinkIsTheSinkOfItsCardOrUsbIds) {
    const EqSinkMatch byCard{3, std::nullopt};
    const EqSinkMatch byIds{-1, UsbId{0x0d8c, 0x01da}};
    const SinkCase cases[] = {
        {"card number", {"Audio/Sink", "3", nullptr, nullptr}, byCard, true},
        {"another card", {"Audio/Sink", "4", nullptr, nullptr}, byCard, false},
        {"ids with 0x", {"Audio/Sink", nullptr, "0x0d8c", "0x01da"}, byIds, true},
        {"ids without", {"Audio/Sink", nullptr, "0D8C", "01DA"}, byIds, true},
        {"product differs", {"Audio/Sink", nullptr, "0x0d8c", "0x01db"}, byIds, false},
        {"a source of the card", {"Audio/Source", "3", "0x0d8c", "0x01da"}, byCard, false},
        {"no class", {nullptr, "3", nullptr, nullptr}, byCard, false},
        {"garbage numbers", {"Audio/Sink", "3x", "zz", "0x"}, {3, UsbId{0, 0}}, false},
        {"nothing to match", {"Audio/Sink", "3", "0x0d8c", "0x01da"}, {}, false},
    };
    for (const SinkCase& c : cases) EXPECT_EQ(IsHeadsetSink(c.node, c.match), c.headset) << c.what;
}

}  // namespace
}  // namespace r88
