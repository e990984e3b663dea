/*
 * Formats what r88ctl prints after a write to a device: bytes as hex, the device line, the facts
 * of a profile write, and the outcome of a macro write. ReportMacroWrite starts from
 * CommandOutcome's exit code for the channel, then adds a reason on `err` and forces code 1 when
 * the protocol result says nothing was written.
 */
#include "cli/ctl_report.h"

#include <cstdio>

#include "cli/ctl.h"

namespace r88 {

std::string HexBytes(std::span<const std::uint8_t> bytes) {
    std::string text;
    // Blank before every cell but the first: {0x0a, 0xff} gives "0a", then " ff", so "0a ff"; an
    // empty span gives "". A cell holds a blank, two digits and the terminator.
    for (std::uint8_t b : bytes) {
        char cell[4];
        std::snprintf(cell, sizeof cell, "%s%02x", text.empty() ? "" : " ", b);
        text += cell;
    }
    return text;
}

void PrintDeviceLine(const std::string& device, const std::string& path, std::ostream& out) {
    out << device << "  " << path << '\n';
}

void PrintApplyFacts(const ApplyFacts& facts, std::ostream& out) {
    // The optional counts print only when set; the settings line always prints, even with no
    // bytes.
    if (facts.keySlots) out << "key slots: " << *facts.keySlots << '\n';
    if (facts.macroCount) out << "macros: " << *facts.macroCount << " (" << facts.macroBytes << " bytes)\n";
    out << "settings: " << HexBytes(facts.settings) << '\n';
}

int ReportMacroWrite(const MacroWriteFacts& facts, const CHidCommandChannel& channel, std::ostream& out,
                     std::ostream& err) {
    int code = CommandOutcome(channel, facts.device, err);
    out << "macros: " << facts.macroCount << " (" << facts.imageBytes << " bytes)\n";
    if (facts.result == -1) {
        // A command that failed is named already; else the image could not be
        // built (or, for the mouse, the link went while sending).
        if (code == 0 && facts.device == "keyboard")
            err << "r88ctl: keyboard: the macro image could not be built; no macros written\n";
        else if (code == 0)
            err << "r88ctl: mouse: the macro image could not be built or sent; no macros written\n";
        // -1 always ends as 1; the extra reason is added only when CommandOutcome gave 0, so a
        // failed command is not reported twice.
        code = 1;
    } else if (facts.result > 0) {
        // For result 12 this reads "the macros are 12 events over the keyboard's macro memory (N
        // bytes)".
        err << "r88ctl: " << facts.device << ": the macros are " << facts.result << " events over the "
            << facts.device << "'s macro memory (" << facts.capacity << " bytes); no macros written\n";
        code = 1;
    } else if (facts.imageBytes == 0) {
        out << "no macros to send: the " << facts.device << " keeps the macros it holds\n";
    }
    return code;
}

}  // namespace r88
