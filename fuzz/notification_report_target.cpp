// Reports on a device's notification collection, decoded as the reader
// thread decodes them (DecodeNotificationReport), then what the keyboard
// does with a key event: its slot's key reacts in the keyboard's own effect.
//
// Byte 0: bits 0-1 choose the interface: 0 the keyboard's consumer
// collection (key events on), 1 the same collection of a mouse or pad (key
// events off), 2 the headset's interface, 3 a descriptor taken from the
// input (its length in two bytes, low byte first, the descriptor, then a
// collection index byte);
// bits 2-7 the keyboard's effect id. Then reports, each a length byte and
// its bytes.
#include <algorithm>
#include <memory>
#include <numeric>
#include <vector>

#include "device/hid_device.h"
#include "device/notification_reader.h"
#include "fuzz/fuzz_hid.h"
#include "fuzz/fuzz_render.h"
#include "fuzz/fuzz_targets.h"
#include "keyboard/key_tables.h"
#include "keyboard/keyboard_records.h"
#include "sim/report_descriptors.h"

namespace r88::fuzz {

namespace {

constexpr std::size_t kGamingConsumerCollection = 2;
constexpr std::size_t kMaxReports = 16;

// Opened once per descriptor the emulated devices have.
CHidDevice* OpenOn(std::shared_ptr<const HidReportDescriptor> descriptor, std::size_t collection) {
    auto* device = new CHidDevice(std::make_shared<ScriptedHidBackend>(std::move(descriptor), collection,
                                                                       std::span<const std::uint8_t>{}));
    device->Open("fuzz", true, true, true, false);
    return device;
}

}  // namespace

void FuzzNotificationReport(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return;
    static CHidDevice* const gaming =
        OpenOn(ParsedDescriptor(sim::GamingInterfaceDescriptor()), kGamingConsumerCollection);
    static CHidDevice* const headset = OpenOn(ParsedDescriptor(sim::HeadsetDescriptor()), 0);

    const std::uint8_t selector = data[0];
    std::span<const std::uint8_t> rest(data + 1, size - 1);
    CHidDevice* hid = nullptr;
    std::unique_ptr<CHidDevice> own;
    switch (selector & 0x03) {
        case 0:
        case 1:
            hid = gaming;
            break;
        case 2:
            hid = headset;
            break;
        default: {
            if (rest.size() < 2) return;
            const std::size_t length = std::min<std::size_t>(rest[0] | (rest[1] << 8), rest.size() - 2);
            const std::span<const std::uint8_t> descriptor = rest.subspan(2, length);
            rest = rest.subspan(2 + length);
            const std::size_t collection = rest.empty() ? 0 : rest[0];
            rest = rest.subspan(rest.empty() ? 0 : 1);
            std::shared_ptr<const HidReportDescriptor> parsed = ParsedDescriptor(descriptor);
            if (!parsed) return;
            own.reset(OpenOn(std::move(parsed), collection));
            if (!own->IsOpen()) return;
            hid = own.get();
            break;
        }
    }
    const bool keyEvents = (selector & 0x03) != 1;

    std::vector<RenderKey> keys;
    for (std::size_t r = 0; r < kMaxReports && !rest.empty(); ++r) {
        const std::size_t length = std::min<std::size_t>(rest[0], rest.size() - 1);
        const std::span<const std::uint8_t> report = rest.subspan(1, length);
        rest = rest.subspan(1 + length);
        const std::optional<NotificationEvent> event = DecodeNotificationReport(*hid, report, keyEvents);
        if (!event) continue;
        (void)DecodeKeyboardNotification(event->code);
        if (event->kind != NotificationEvent::Kind::kSyncRequest)
            keys.push_back({event->keySlot, static_cast<std::uint8_t>(
                                                event->kind == NotificationEvent::Kind::kKeyDown ? 1 : 2)});
    }
    if (keys.empty()) return;
    // The slot map of a keyboard whose UI key i sits on slot i.
    std::array<std::uint8_t, kKeyboardUiKeys> slotMap{};
    std::iota(slotMap.begin(), slotMap.end(), std::uint8_t{0});
    LightState light;
    light.effect = static_cast<std::uint8_t>(selector >> 2);
    light.brightness = 4;
    RenderLight(RenderKind::kKeyboard, light, slotMap, keys);
}

}  // namespace r88::fuzz
