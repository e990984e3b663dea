// A device's report descriptor, then reports read through every capability
// it describes (the report bytes are the input again, cycled).
#include <vector>

#include "fuzz/fuzz_targets.h"
#include "platform/hid_report_descriptor.h"

namespace r88::fuzz {

namespace {
// Sizes the report to the kind's byte length and fills it with the input repeated cyclically;
// empty input leaves it all zero. When the collection uses report IDs, byte 0 is remapped onto one
// of them; e.g. ids {1, 4} and byte 7 give 7 % 2 = 1, so id 4.
std::vector<std::uint8_t> ReportOf(const HidCollection& c, const HidReportKindInfo& info,
                                   const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> report(info.reportByteLength, 0);
    for (std::size_t i = 0; i < report.size() && size > 0; ++i) report[i] = data[i % size];
    if (!report.empty() && !c.reportIds.empty()) report[0] = c.reportIds[report[0] % c.reportIds.size()];
    return report;
}
}  // namespace

// Input that does not parse as a descriptor ends the run; otherwise each collection is read for
// every report kind, button and value capability.
void FuzzHidDescriptor(const std::uint8_t* data, std::size_t size) {
    HidReportDescriptor descriptor;
    if (ParseHidReportDescriptor({data, size}, descriptor) != HidParseError::kNone) return;
    for (const HidCollection& c : descriptor.collections) {
        for (std::size_t k = 0; k < kHidReportKinds; ++k) {
            const auto kind = static_cast<HidReportKind>(k);
            const HidReportKindInfo& info = c.Kind(kind);
            const std::vector<std::uint8_t> report = ReportOf(c, info, data, size);
            for (const HidCapability& cap : info.buttonCaps) {
                std::vector<std::uint16_t> usages;
                // The list bound is asked of the collection for this usage page and passed on, as
                // a real caller would size its list.
                const std::uint32_t most = HidMaxUsageListLength(c, kind, cap.usagePage);
                GetHidUsages(c, kind, cap.usagePage, report, most, usages);
            }
            for (const HidCapability& cap : info.valueCaps) {
                std::uint32_t raw = 0;
                std::int32_t scaled = 0;
                GetHidUsageValue(c, kind, cap.usagePage, cap.usageMin, report, raw);
                GetHidScaledUsageValue(c, kind, cap.usagePage, cap.usageMax, report, scaled);
            }
        }
    }
}

}  // namespace r88::fuzz
