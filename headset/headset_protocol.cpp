/*
 * Packs a frame's headset light reports back to back into a caller's buffer, and hands a packed
 * frame to the channel's HID device in report-sized pieces.
 */
#include "headset/headset_protocol.h"

#include <algorithm>

namespace r88 {

std::size_t CHeadsetProtocol::PackLightFrame(std::span<const std::uint32_t> ledFrame,
                                             std::span<std::uint8_t> out) {
    // A buffer that is too short is left untouched and 0 is returned before any report is built.
    if (out.size() < kHeadsetLightFrameSize) return 0;
    const HeadsetLightReports reports = BuildHeadsetLightReports(ledFrame);
    for (std::size_t r = 0; r < reports.size(); ++r)
        std::copy(reports[r].begin(), reports[r].end(), out.begin() + r * kHeadsetLightReportSize);
    return kHeadsetLightFrameSize;
}

HidBatchResult CHeadsetProtocol::SendLightFrame(std::span<const std::uint8_t> frame) {
    return channel_.Hid().SubmitOutputReports(frame, kHeadsetLightReportSize);
}

}  // namespace r88
