/*
 * Keeps one device's channels and state apart from any page. A command channel and a notification
 * reader share one HID backend, and the light stream sender sends its frames through the command
 * channel. Counts and identity are set on the UI thread; the LED frame and trail effects live in
 * fixed-size atomic arrays. ConnectCommand stores the slot as identity, and OpenNotifications
 * reads that identity's type, so the command slot should be connected before the reader is opened.
 */
#include "device/usb_device_core.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace r88 {
namespace {

// Any int maps into 0..126, so -3 gives 0 and 200 gives 126; the setters store the result back as
// int, which this range keeps exact.
size_t ClampCount(int n) {
    return static_cast<size_t>(std::clamp(n, 0, static_cast<int>(kTrailElements)));
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    // Characters go through unsigned char because std::tolower is undefined for negative values
    // other than EOF, and plain char can hold those for bytes above 127.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

std::optional<size_t> PictureIndex(std::string_view text, std::string_view prefix, size_t limit) {
    // The prefix comparison includes the underscore itself (cut + 1), and the split is at the last
    // one, so "a_b_7" with prefix "a_b_" gives 7.
    const size_t cut = text.rfind('_');
    if (cut == std::string_view::npos || !EqualsIgnoringCase(text.substr(0, cut + 1), prefix)) return std::nullopt;
    const std::string_view digits = text.substr(cut + 1);
    size_t n = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // from_chars must use up every character: "key_1x" stops at x and is refused, and an unsigned
    // target never accepts a sign, so "key_-1" gives nothing.
    if (digits.empty() || ec != std::errc{} || end != digits.data() + digits.size() || n >= limit)
        return std::nullopt;
    return n;
}

CUsbDeviceCore::CUsbDeviceCore() : CUsbDeviceCore(CurrentHidBackend()) {}

// command_ is declared before notifications_, so it is built first and copies the pointer before
// notifications_ takes it by move; both then share one backend.
CUsbDeviceCore::CUsbDeviceCore(std::shared_ptr<IHidBackend> backend)
    : command_(backend), notifications_(std::move(backend)) {}

CUsbDeviceCore::~CUsbDeviceCore() {
    notifications_.CloseNotifications();
    command_.CloseHid();
}

void CUsbDeviceCore::SetKeyCount(int n) {
    keyCount_ = static_cast<int>(ClampCount(n));
}

void CUsbDeviceCore::SetLightCount(int n) {
    lightCount_ = static_cast<int>(ClampCount(n));
    // All 126 values are cleared, not just the first n, so a later, larger count never shows
    // values left from an earlier frame.
    for (auto& led : ledFrame_) led.store(0);
}

void CUsbDeviceCore::SetIdentity(const DeviceInterfaceSlot& slot) {
    identity_ = slot;
}

bool CUsbDeviceCore::PrepareBinding() {
    if (!layoutPath_.empty()) return true;
    keyCount_ = 0;
    SetLightCount(0);
    return false;
}

bool CUsbDeviceCore::ConnectCommand(const DeviceInterfaceSlot& slot) {
    if (command_.IsOpen()) return false;
    if (!command_.OpenHid(slot.path)) return false;
    command_.SetSlow(slot.type == kDeviceMouseReceiver);
    SetIdentity(slot);
    return true;
}

void CUsbDeviceCore::DisconnectCommand() {
    // Closed first: a frame waiting for its answer ends at once.
    command_.CloseHid();
    stream_.Stop();
}

bool CUsbDeviceCore::OpenNotifications(const std::string& path) {
    // The key-event flag changes only while the reader is closed, and it comes from the identity
    // that ConnectCommand stored.
    if (!notifications_.IsOpen()) notifications_.SetKeyEvents(Type() == kDeviceKeyboard);
    return notifications_.OpenNotifications(path);
}

void CUsbDeviceCore::CloseNotifications() {
    notifications_.CloseNotifications();
}

void CUsbDeviceCore::SetLedValue(int index, uint32_t value) {
    if (index < 0 || index >= lightCount_) return;
    ledFrame_[static_cast<size_t>(index)].store(value);
    stream_.FrameChanged();
}

uint32_t CUsbDeviceCore::GetLedValue(int index) const {
    if (index < 0 || index >= lightCount_) return 0;
    return ledFrame_[static_cast<size_t>(index)].load();
}

uint8_t CUsbDeviceCore::TrailIntensity(size_t index) const {
    return index < kTrailElements ? trailIntensity_[index].load() : 0;
}

void CUsbDeviceCore::SetTrailIntensity(size_t index, uint8_t value) {
    if (index < kTrailElements) trailIntensity_[index].store(value);
}

uint8_t CUsbDeviceCore::TrailRing(size_t position) const {
    return position < kTrailRingSize ? trailRing_[position].load() : 0;
}

void CUsbDeviceCore::SetTrailRing(size_t position, uint8_t value) {
    if (position < kTrailRingSize) trailRing_[position].store(value);
}

// Bands go by the highest set bit, checked from the top: 200 gives 160, 100 gives 70, 40 gives 30,
// 20 gives 12, and 16 gives 15 when fine or 12 otherwise.
uint8_t CUsbDeviceCore::DecayStep(uint8_t v, bool fine) {
    if (v & 0x80) return static_cast<uint8_t>(v - 40);
    if (v & 0x40) return static_cast<uint8_t>(v - 30);
    if (v & 0x20) return static_cast<uint8_t>(v - 10);
    if (v > 16) return static_cast<uint8_t>(v - 8);
    if (v == 0) return 0;
    return static_cast<uint8_t>(v - (fine ? 1 : 4));
}

// Same bands upward, and zero is never raised; when fine, the top band stops at 255, so 252 gives
// 255, 20 gives 23 (28 coarse) and 5 gives 6 (9 coarse).
uint8_t CUsbDeviceCore::RaiseStep(uint8_t v, bool fine) {
    if (v & 0x80) {
        if (!fine) return static_cast<uint8_t>(v + 40);
        return v + 6 > 255 ? 255 : static_cast<uint8_t>(v + 6);
    }
    if (v & 0x40) return static_cast<uint8_t>(v + (fine ? 5 : 30));
    if (v & 0x20) return static_cast<uint8_t>(v + (fine ? 4 : 10));
    if (v > 16) return static_cast<uint8_t>(v + (fine ? 3 : 8));
    if (v > 8) return static_cast<uint8_t>(v + (fine ? 2 : 4));
    if (v == 0) return 0;
    return static_cast<uint8_t>(v + (fine ? 1 : 4));
}

void CUsbDeviceCore::DecayTrail(size_t index, bool fine) {
    if (index < kTrailElements) trailIntensity_[index].store(DecayStep(trailIntensity_[index].load(), fine));
}

void CUsbDeviceCore::RaiseTrail(size_t index, bool fine) {
    if (index < kTrailElements) trailIntensity_[index].store(RaiseStep(trailIntensity_[index].load(), fine));
}

void CUsbDeviceCore::LightMarkedTrail(bool shifted) {
    if (!shifted) {
        // Nine positions, 0..8 inclusive; marked elements become 255, and unmarked ones keep the
        // intensity they had.
        for (size_t i = 0; i <= 8; ++i)
            if (trailRing_[i].load() != 0) trailIntensity_[i].store(255);
        return;
    }
    // Element i + 1 by ring position i + 1; the ring bounds how far that reaches.
    for (size_t i = 0; i < static_cast<size_t>(lightCount_) && i + 1 < kTrailRingSize; ++i)
        if (trailRing_[i + 1].load() != 0) trailIntensity_[i + 1].store(255);
}

void CUsbDeviceCore::RotateTrailRing(int direction) {
    // The ring is rotated in a local copy and written back, so each atomic is stored once; readers
    // may still see old and new positions mixed during the write-back.
    std::array<uint8_t, kTrailRingSize> ring{};
    for (size_t i = 0; i < kTrailRingSize; ++i) ring[i] = trailRing_[i].load();
    if (direction != 0)
        std::rotate(ring.rbegin(), ring.rbegin() + 1, ring.rend());
    else
        std::rotate(ring.begin(), ring.begin() + 1, ring.end());
    for (size_t i = 0; i < kTrailRingSize; ++i) trailRing_[i].store(ring[i]);
}

void CUsbDeviceCore::ClearTrail() {
    for (auto& v : trailIntensity_) v.store(0);
    for (auto& v : trailRing_) v.store(0);
}

}  // namespace r88
