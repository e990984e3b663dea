#pragma once
// The equaliser stage's filters as PipeWire's filter-chain runs them: ten
// peaking filters at the panel's band frequencies behind a pre-gain that
// keeps a boosted curve from clipping, and the module arguments that build it.
#include <array>
#include <string>

namespace r88 {

inline constexpr int kEqStageBands = 10;
inline constexpr std::array<double, kEqStageBands> kEqBandFrequencies{31,   62,   125,  250,  500,
                                                                       1000, 2000, 4000, 8000, 16000};
// About one octave wide, so that neighbouring bands meet near their halves.
inline constexpr double kEqBandQ = 1.41;
// The rate the pre-gain is worked out for (the graph's usual rate).
inline constexpr double kEqStageRate = 48000;
// Gains beyond this are held at it: the library keeps no wider curve.
inline constexpr double kEqStageGainLimitDb = 24;

using EqGains = std::array<double, kEqStageBands>;

// Each gain held to ±kEqStageGainLimitDb; not a number becomes 0.
EqGains ClampEqGains(const EqGains& gains);

// The magnitude in dB of one peaking biquad (RBJ cookbook) at `hz`.
double PeakingResponseDb(double centreHz, double q, double gainDb, double hz, double rate);
// The ten filters together at `hz`, without the pre-gain.
double EqCurveResponseDb(const EqGains& gains, double hz, double rate = kEqStageRate);
// Minus the curve's highest boost over the audible range (0 for a curve that
// never boosts).
double EqPreGainDb(const EqGains& gains);

// Names of the filter nodes and their gain controls, "<filter>:<control>".
std::string EqBandControl(int band);  // band 0..9
inline constexpr char kEqPreGainControl[] = "pregain:Gain";
// The pre-gain shelf's corner: at or above half the rate, the whole band.
inline constexpr double kEqPreGainShelfHz = 48000;

struct EqStageNames {
    std::string sink;         // the stage's sink node (what streams play into)
    std::string description;  // shown by mixers
    std::string output;       // the stage's own output stream
    std::string target;       // node name of the headset's sink
    // Above the session manager's weight for the user's configured default,
    // so that the stage becomes the current default without that setting
    // being touched.
    int priority = 0;
};

// The arguments of libpipewire-module-filter-chain for the stage with these
// (clamped) gains.
std::string FilterChainArguments(const EqStageNames& names, const EqGains& gains);

}  // namespace r88
