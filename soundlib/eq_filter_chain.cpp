/*
 * Builds the equaliser stage's filter-chain arguments as SPA JSON text: a pre-gain shelf, then ten
 * peaking filters in series. The pre-gain is derived by sampling the summed biquad response across
 * 20 Hz to 20 kHz.
 */
#include "soundlib/eq_filter_chain.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <numbers>

namespace r88 {

namespace {

// Quoted for SPA JSON: names come from PipeWire's own nodes.
std::string Quoted(const std::string& text) {
    // Quotes and backslashes are escaped, and control characters are dropped, so a"b becomes
    // "a\"b" and a newline disappears.
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        if (static_cast<unsigned char>(c) >= 0x20) out += c;
    }
    return out + "\"";
}

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", value);
    return text;
}

}  // namespace

EqGains ClampEqGains(const EqGains& gains) {
    EqGains out{};
    // A NaN gain becomes 0, and a gain of 30 or -30 becomes 24 or -24.
    for (std::size_t i = 0; i < gains.size(); ++i)
        out[i] = !std::isnan(gains[i]) ? std::clamp(gains[i], -kEqStageGainLimitDb, kEqStageGainLimitDb) : 0.0;
    return out;
}

double PeakingResponseDb(double centreHz, double q, double gainDb, double hz, double rate) {
    // A gain of 0 dB gives a = 1, so the numerator equals the denominator and the response is 0 dB
    // at every frequency.
    const double a = std::pow(10.0, gainDb / 40.0);
    const double w0 = 2.0 * std::numbers::pi * centreHz / rate;
    const double alpha = std::sin(w0) / (2.0 * q);
    const double cw = std::cos(w0);
    // This is z^-1 taken on the unit circle at the tested frequency, so z2 is z^-2 of the biquad.
    const std::complex<double> z1 = std::polar(1.0, -2.0 * std::numbers::pi * hz / rate);
    const std::complex<double> z2 = z1 * z1;
    const std::complex<double> num = (1.0 + alpha * a) - 2.0 * cw * z1 + (1.0 - alpha * a) * z2;
    const std::complex<double> den = (1.0 + alpha / a) - 2.0 * cw * z1 + (1.0 - alpha / a) * z2;
    return 20.0 * std::log10(std::abs(num) / std::abs(den));
}

double EqCurveResponseDb(const EqGains& gains, double hz, double rate) {
    double db = 0;
    for (std::size_t i = 0; i < gains.size(); ++i)
        db += PeakingResponseDb(kEqBandFrequencies[i], kEqBandQ, gains[i], hz, rate);
    return db;
}

double EqPreGainDb(const EqGains& gains) {
    const EqGains clamped = ClampEqGains(gains);
    // Log-spaced points, dense enough to land within a hair of every peak.
    constexpr int kPoints = 1200;
    // Starting at 0 means a curve that only cuts still yields a pre-gain of 0, never a boost.
    double highest = 0;
    for (int i = 0; i <= kPoints; ++i) {
        // The points run from i = 0 at 20 Hz to i = kPoints at 20 * 1000 = 20000 Hz, with equal
        // ratios between neighbours.
        const double hz = 20.0 * std::pow(1000.0, static_cast<double>(i) / kPoints);
        highest = std::max(highest, EqCurveResponseDb(clamped, hz));
    }
    return -highest;
}

std::string EqBandControl(int band) {
    // Band 0 gives "eq_band_1:Gain", which matches the node names built in FilterChainArguments.
    return "eq_band_" + std::to_string(band + 1) + ":Gain";
}

std::string FilterChainArguments(const EqStageNames& names, const EqGains& gains) {
    const EqGains clamped = ClampEqGains(gains);
    // A low shelf reaching past the top of the band is a plain gain (the
    // mixer's gain is not applied to a single input).
    std::string nodes = "{ type = builtin name = pregain label = bq_lowshelf control = { \"Freq\" = " +
                        Number(kEqPreGainShelfHz) + " \"Gain\" = " + Number(EqPreGainDb(clamped)) + " } }\n";
    std::string links;
    for (int band = 0; band < kEqStageBands; ++band) {
        const auto i = static_cast<std::size_t>(band);
        const std::string name = "eq_band_" + std::to_string(band + 1);
        nodes += "{ type = builtin name = " + name + " label = bq_peaking control = { \"Freq\" = " +
                 Number(kEqBandFrequencies[i]) + " \"Q\" = " + Number(kEqBandQ) + " \"Gain\" = " +
                 Number(clamped[i]) + " } }\n";
        // This forms the series pregain -> eq_band_1 -> ... -> eq_band_10. For example, band index
        // 2 links "eq_band_2:Out" to "eq_band_3:In".
        const std::string from = band == 0 ? std::string("pregain:Out") : "eq_band_" + std::to_string(band) + ":Out";
        links += "{ output = \"" + from + "\" input = \"" + name + ":In\" }\n";
    }
    // The fixed "eq_band_10:Out" is the last node in the chain only while kEqStageBands is 10.
    return "{\n"
           "node.description = " +
           Quoted(names.description) +
           "\n"
           "media.name = " +
           Quoted(names.description) +
           "\n"
           "audio.channels = 2\n"
           "audio.position = [ FL FR ]\n"
           "filter.graph = {\n"
           "nodes = [\n" +
           nodes +
           "]\n"
           "links = [\n" +
           links +
           "]\n"
           "inputs = [ \"pregain:In\" ]\n"
           "outputs = [ \"eq_band_10:Out\" ]\n"
           "}\n"
           "capture.props = {\n"
           "node.name = " +
           Quoted(names.sink) +
           "\n"
           "media.class = Audio/Sink\n"
           "priority.session = " +
           std::to_string(names.priority) +
           "\n"
           "}\n"
           "playback.props = {\n"
           "node.name = " +
           Quoted(names.output) +
           "\n"
           "node.passive = true\n"
           "target.object = " +
           Quoted(names.target) +
           "\n"
           "node.dont-reconnect = true\n"
           "stream.dont-remix = true\n"
           "}\n"
           "}\n";
}

}  // namespace r88
