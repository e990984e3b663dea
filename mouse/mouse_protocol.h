#pragma once
// The mouse's command sequences on its command channel: the connection read
// (information block, key block, button map), the settings block of a
// profile, the key block, the macro image and the power status. The mouse
// page owns one of these; r88ctl and the tests run the same object on a
// channel of their own.
//
// A mouse reached through its wireless receiver (the channel is slow) may be
// out of range: before each step that talks to it the link is asked first,
// and when the link is down the operation stops there with 0 and sends
// nothing more. Every operation returns 0 at once on a closed channel.
// Otherwise the first command result that is not 1 ends the operation and
// is returned; 1 when all went through.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "device/hid_command_channel.h"
#include "device/kept_unit_state.h"
#include "macro/macro_image.h"
#include "mouse/mouse_records.h"

namespace r88 {

inline constexpr std::size_t kMousePowerStatusSize = 6;
using MousePowerStatus = std::array<std::uint8_t, kMousePowerStatusSize>;
// Byte 3 of the power status: 1 when the mouse is on its receiver.
inline constexpr std::size_t kPowerReceiverByte = 3;
// Byte 4 of the power status: what the main window is told with 0x0D01.
inline constexpr std::size_t kPowerLevelByte = 4;
// A settings block with a polling-rate or lift-off option outside the
// mouse's tables: refused, nothing sent.
inline constexpr int kResultOptionRefused = -202;

class CMouseProtocol {
public:
    explicit CMouseProtocol(CHidCommandChannel& channel) : channel_(channel) {}

    // Where this mouse's kept state lives (DeviceDataFolder; empty: nowhere).
    void KeepStateIn(std::string folder) { kept_.SetFolder(std::move(folder)); }

    // Begin, the information block, the key table length N x 3, the key
    // block, end; then the button map: the map kept from this mouse's
    // earlier connections (a button's slot never changes, its code does);
    // without one, the factory codes when the block is factory-coded (that
    // map is then kept); else only the buttons whose factory code is in
    // exactly one slot get theirs. N x 3 past 512 ends the read after the
    // information block (with end sent); the key block and the map stay as
    // they were, as they do when the block could not be read.
    int ReadConnection();

    // Begin, the first 70 bytes of the block for `profile` at profile x 128
    // (56 + 14 bytes), end. A profile whose block lies past the settings
    // memory's 16-bit offsets sends nothing (0); options outside the mouse's
    // tables send nothing either (kResultOptionRefused).
    int WriteSettings(const MouseSettingsValues& values, int profile, const MouseScreenArgs& args);

    // The active profile P (1 byte at 0), then 75 bytes at P x 128 (byte 0
    // replaced by P) become the settings image; the light state (direction
    // kept) and the active DPI stage (byte 12) are taken from it. Clears the
    // channel's synchronised-lighting flag first. A failed read changes
    // nothing else.
    int ReadSettings(LightState& light, std::uint8_t& activeStage);

    // The first 21 bytes of the settings memory (the active-profile byte and
    // the head of profile 0's block: light, polling rate, active stage,
    // lift-off) into head; nothing else changes.
    static constexpr std::size_t kSettingsHeadSize = 21;
    int ReadSettingsHead(std::array<std::uint8_t, kSettingsHeadSize>& head);

    // The information block again, then begin, the key block, end. Only
    // profile 0 is accepted (others: -201, nothing sent). Without a button
    // map from a connection read nothing is sent (0): a block of zeros would
    // leave every button dead.
    int WriteKeyAssignments(int profile, std::span<const KeyAssignment> assignments);

    // The information block again (its macro capacity), the image built for
    // that capacity, then begin, the image, end. Returns the builder's result
    // (0, -1 or the excess count; nothing is sent unless 0 and not empty); 0
    // when the channel is closed or the link is down before anything is
    // built, -1 when the link or a command fails while sending.
    // `commands`, when given, gets 1 when every command of the write
    // returned 1 (or none was due on an open channel with the link up), else
    // the first other result.
    int WriteMacros(const MacroImageBuilder& build, int* commands = nullptr);

    // Six bytes of the status memory at 0, byte 3 set to 1 on the receiver
    // and 0 otherwise; nothing when it could not be read.
    std::optional<MousePowerStatus> ReadPowerStatus();

    const MouseDeviceInfo& Info() const { return info_; }
    const CMouseButtonMap& ButtonMap() const { return map_; }
    // The kept state of this mouse (its map and cut-short mark).
    CKeptUnit& Kept() { return kept_; }
    bool HasButtonMap() const { return hasMap_; }
    const MouseSettingsImage& SettingsImage() const { return image_; }

private:
    // True when the mouse can be talked to now: wired, or the receiver's link is up.
    bool LinkUp();
    int ReadInfo();

    CHidCommandChannel& channel_;
    MouseDeviceInfo info_{};
    CMouseButtonMap map_;
    bool hasMap_ = false;
    std::array<std::uint8_t, kKeyTableMaxBytes> keyBlock_{};
    MouseSettingsImage image_{};
    CKeptUnit kept_;
};

}  // namespace r88
