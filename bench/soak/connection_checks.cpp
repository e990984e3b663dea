/*
 * Checks what a replugged emulated device received when the app connected to it. BeforePlug marks
 * the device's data memory, snapshots it and empties the packet log. The caller waits for
 * Connected, then calls AfterConnection, which reads the log and memory for the device kind and
 * returns an empty string on success or a description of each problem. The keyboard and mouse must
 * get their current profile written from offset 0. Any other kind must get no settings write at
 * all.
 */
#include "bench/soak/connection_checks.h"

#include <algorithm>
#include <cstdio>
#include <span>
#include <utility>

#include "device/hid_command_set.h"
#include "device/qt/device_option_ui.h"
#include "device/qt/orvane_usb_device.h"
#include "keyboard/keyboard_records.h"
#include "mouse/mouse_records.h"
#include "mouse/mouse_write_sequences.h"
#include "mouse/qt/orvane_mouse_device.h"
#include "profile/profile_data.h"
#include "sim/emulated_devices.h"
#include "tests/sim/sent_commands.h"

namespace r88::bench {

namespace {

using sim::SimMemory;

// The keyboard's record after BeforePlug: the active-profile byte kept, the
// rest a pattern no profile writes.
constexpr std::uint8_t kScribble = 0x5A;

using Command = test::SentCommand;

// The command packets the device received since its log was emptied.
std::vector<Command> ReceivedCommands(sim::EmulatedDevice& device) {
    return test::SentCommands(device.Log());
}

// CheckNothingWritten counts these four command ids as settings writes.
bool IsSettingsWrite(std::uint8_t id) {
    return id == kCmdWriteData || id == kCmdWriteKeymap || id == kCmdWriteLight || id == kCmdWriteMacro;
}

// Two lowercase hex digits per byte with no separator, so {0x0a, 0xff} gives "0aff"; b holds two
// digits plus the terminator.
std::string Hex(std::span<const std::uint8_t> bytes) {
    std::string text;
    char b[4];
    for (std::uint8_t v : bytes) {
        std::snprintf(b, sizeof b, "%02x", v);
        text += b;
    }
    return text;
}

// "" when `memory` begins with `expected`, else both in hex.
std::string CompareHead(const std::vector<std::uint8_t>& memory, std::span<const std::uint8_t> expected,
                        const char* what) {
    // Only the head is compared, so memory longer than the record still matches.
    if (memory.size() >= expected.size() && std::equal(expected.begin(), expected.end(), memory.begin()))
        return {};
    // Only as many memory bytes as the expected data are shown, or fewer when the memory is
    // shorter.
    const size_t n = std::min(memory.size(), expected.size());
    return std::string(what) + " is " + Hex({memory.data(), n}) + ", the profile gives " + Hex(expected);
}

}  // namespace

CConnectionCheck::CConnectionCheck(ReplugTarget kind, std::shared_ptr<sim::EmulatedDevice> device)
    : kind_(kind), device_(std::move(device)) {}

// The notification channel counts only for kinds that have one; the connected timer must have
// stopped and the light frame timer must be running.
bool CConnectionCheck::Connected(COrvaneUSBDevice& page, CDeviceOptionUI& item) {
    return page.IsCommandOpen() && (!HasNotifications() || page.IsNotificationOpen()) &&
           !item.TimerActive(CDeviceOptionUI::kTimerConnected) &&
           item.TimerActive(CDeviceOptionUI::kTimerLightFrame);
}

bool CConnectionCheck::Disconnected(COrvaneUSBDevice& page) {
    return !page.IsCommandOpen() && !page.IsNotificationOpen();
}

void CConnectionCheck::BeforePlug() {
    if (kind_ == ReplugTarget::kKeyboard) {
        // The write starts at offset 1, so byte 0 (the active profile) stays. A correct connection
        // write has to overwrite every scribbled byte for CheckKeyboard's comparison to pass.
        const std::vector<std::uint8_t> pattern(kKeyboardRecordSize - 1, kScribble);
        device_->Firmware().WriteMemory(SimMemory::kData, 1, pattern);
    }
    // The snapshot is taken after the scribble, so CheckNothingWritten compares against the marked
    // memory.
    dataBefore_ = device_->Memory(SimMemory::kData);
    device_->Log().Clear();
}

std::string CConnectionCheck::AfterConnection(COrvaneUSBDevice& page) {
    std::string problem;
    // Problems are joined into one string, each ending in "; ", and an empty result means the
    // check passed.
    if (!page.LightThreadRunning()) problem = "the light thread does not run; ";
    switch (kind_) {
        case ReplugTarget::kKeyboard:
            problem += CheckKeyboard(page);
            break;
        case ReplugTarget::kMouse:
            problem += CheckMouse(page);
            break;
        default:
            problem += CheckNothingWritten();
            break;
    }
    // The log is emptied so a later check sees only commands from the next connection.
    device_->Log().Clear();
    return problem;
}

std::string CConnectionCheck::CheckKeyboard(COrvaneUSBDevice& page) {
    const std::vector<Command> sent = ReceivedCommands(*device_);
    const bool written = std::any_of(sent.begin(), sent.end(), [](const Command& c) {
        // Only a whole record counts: it must start at offset 0 and be exactly kKeyboardRecordSize
        // long.
        return c.command == kCmdWriteData && c.offset == 0 && c.length == kKeyboardRecordSize;
    });
    if (!written) return "no settings record was written at connection";
    // The current profile as it is on disk.
    CKeyboardProfiledata profile;
    const std::string document = page.GetDocumentPath();
    // The expected record comes from the document on disk, so an unsaved change in the page would
    // not match.
    if (profile.Load(document).isNull()) return "the current profile " + document + " cannot be read";
    const KeyboardSettingsRecord record =
        EncodeKeyboardSettings(profile.ReadLightState(), profile.ReadKeyboardSystem());
    return CompareHead(device_->Memory(SimMemory::kData), record, "the keyboard's record");
}

std::string CConnectionCheck::CheckMouse(COrvaneUSBDevice& page) {
    const std::vector<Command> sent = ReceivedCommands(*device_);
    const bool written = std::any_of(sent.begin(), sent.end(),
                                     [](const Command& c) { return c.command == kCmdWriteData && c.offset == 0; });
    if (!written) return "no settings block was written at connection";
    auto* mouse = dynamic_cast<COrvaneMouseDevice*>(&page);
    if (mouse == nullptr) return "the mouse page is not a mouse";
    const MouseSettingsBlock block = EncodeMouseSettings(MouseSettingsFrom(mouse->MouseProfile()), {}, false);
    return CompareHead(device_->Memory(SimMemory::kData), block, "the mouse's settings block");
}

std::string CConnectionCheck::CheckNothingWritten() {
    for (const Command& c : ReceivedCommands(*device_))
        if (IsSettingsWrite(c.command))
            return "command " + std::to_string(c.command) + " wrote at offset " + std::to_string(c.offset) +
                   " at connection";
    // The whole data memory must equal the snapshot from BeforePlug, not just its head.
    if (device_->Memory(SimMemory::kData) != dataBefore_) return "the settings memory changed at connection";
    return {};
}

}  // namespace r88::bench
