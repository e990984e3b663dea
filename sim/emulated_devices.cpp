/*
 * Builds the four emulated devices. Each factory fills a SimDeviceModel with a name, ids and
 * report descriptors keyed by interface number, then pairs it with an EmulatedFirmware loaded with
 * that kind's factory memories. The firmware's command interface is also the one notifications go
 * out on, except on the headset, which gets no notification interface. A mouse receiver gets no
 * firmware of its own: it reuses the mouse's, so commands through either device act on one set of
 * memories and one fault injector.
 */
#include "sim/emulated_devices.h"

#include "sim/factory_memories.h"
#include "sim/report_descriptors.h"

namespace r88::sim {
namespace {

// Gives each descriptor its own vector copy for the model's descriptor table.
std::vector<uint8_t> Bytes(std::span<const uint8_t> s) {
    return {s.begin(), s.end()};
}

// The gaming interface carries both command packets and notifications on the keyboard, mouse and
// pad; the headset takes commands on interface 3 and has no notification interface.
constexpr uint16_t kGamingInterface = 1;
constexpr uint16_t kHeadsetInterface = 3;

}  // namespace

EmulatedDevice::EmulatedDevice(SimDeviceKind kind, SimDeviceModel model,
                               std::shared_ptr<EmulatedFirmware> firmware,
                               std::optional<uint16_t> notificationInterface)
    : SimDevice(std::move(model), firmware),
      kind_(kind),
      firmware_(std::move(firmware)),
      notificationInterface_(notificationInterface) {}

// Builds a three-byte report: the notification report id, then the code low byte first, so code
// 0x050C goes out as 0x0C, 0x05. A device made with std::nullopt returns false before anything is
// sent; otherwise the result is SendInputReport's.
bool EmulatedDevice::Notify(uint16_t code) {
    if (!notificationInterface_) return false;
    const uint8_t report[] = {kNotificationReportId, static_cast<uint8_t>(code & 0xFF),
                              static_cast<uint8_t>(code >> 8)};
    return SendInputReport(*notificationInterface_, report);
}

std::shared_ptr<EmulatedDevice> MakeEmulatedKeyboard() {
    // Interface 0 carries the boot keyboard descriptor and interface 1 the gaming one; 0x0107 is
    // the same pair of bytes, 0x01 and 0x07, that the factory info block holds as firmware major
    // and minor.
    SimDeviceModel model{
        "keyboard",
        0x320F,
        0x502B,
        0x0107,
        {{0, Bytes(BootKeyboardDescriptor())}, {kGamingInterface, Bytes(GamingInterfaceDescriptor())}},
        // The keyboard reports a serial number; the mouse, like many, none.
        "R88K-0001"};
    // The firmware takes command packets only on kGamingInterface; the memories are moved in, so
    // each keyboard starts from its own factory copy.
    auto firmware = std::make_shared<EmulatedFirmware>(KeyboardFactoryMemories(), kGamingInterface);
    return std::make_shared<EmulatedDevice>(SimDeviceKind::kKeyboard, std::move(model), std::move(firmware),
                                            kGamingInterface);
}

// The ids come from the caller; MakeEmulatedDevice passes none, so there they are 0.
std::shared_ptr<EmulatedDevice> MakeEmulatedMouse(uint16_t vendorId, uint16_t productId) {
    SimDeviceModel model{
        "mouse",
        vendorId,
        productId,
        0x0107,
        {{0, Bytes(BootMouseDescriptor())}, {kGamingInterface, Bytes(GamingInterfaceDescriptor())}}};
    auto firmware = std::make_shared<EmulatedFirmware>(MouseFactoryMemories(), kGamingInterface);
    return std::make_shared<EmulatedDevice>(SimDeviceKind::kMouse, std::move(model), std::move(firmware),
                                            kGamingInterface);
}

// Starts from a copy of the mouse's model, so descriptors and the other fields stay the mouse's
// and only the name and ids change. Passing SharedFirmware hands both devices one
// EmulatedFirmware, so memories, armed faults, link state and frame counts are shared.
std::shared_ptr<EmulatedDevice> MakeEmulatedMouseReceiver(const EmulatedDevice& mouse, uint16_t vendorId,
                                                          uint16_t productId) {
    SimDeviceModel model = mouse.Model();
    model.name = "mouse receiver";
    model.vendorId = vendorId;
    model.productId = productId;
    return std::make_shared<EmulatedDevice>(SimDeviceKind::kMouse, std::move(model), mouse.SharedFirmware(),
                                            kGamingInterface);
}

// The pad exposes only the gaming interface, with no boot interface 0.
std::shared_ptr<EmulatedDevice> MakeEmulatedMousePad() {
    SimDeviceModel model{
        "mouse pad", 0x0C45, 0x6627, 0x0107, {{kGamingInterface, Bytes(GamingInterfaceDescriptor())}}};
    auto firmware = std::make_shared<EmulatedFirmware>(MousePadFactoryMemories(), kGamingInterface);
    return std::make_shared<EmulatedDevice>(SimDeviceKind::kMousePad, std::move(model), std::move(firmware),
                                            kGamingInterface);
}

// Interface 3 carries commands, and std::nullopt for notifications makes Notify, RequestSync,
// PressKey and ReleaseKey return false on the headset.
std::shared_ptr<EmulatedDevice> MakeEmulatedHeadset() {
    SimDeviceModel model{
        "headset", 0x0D8C, 0x01DA, 0x0100, {{kHeadsetInterface, Bytes(HeadsetDescriptor())}}};
    auto firmware = std::make_shared<EmulatedFirmware>(HeadsetFactoryMemories(), kHeadsetInterface);
    return std::make_shared<EmulatedDevice>(SimDeviceKind::kHeadset, std::move(model), std::move(firmware),
                                            std::nullopt);
}

// Every enumerator has a case, so the trailing nullptr is reached only for a value cast from
// outside the enum.
std::shared_ptr<EmulatedDevice> MakeEmulatedDevice(SimDeviceKind kind) {
    switch (kind) {
        case SimDeviceKind::kKeyboard:
            return MakeEmulatedKeyboard();
        case SimDeviceKind::kMouse:
            return MakeEmulatedMouse();
        case SimDeviceKind::kMousePad:
            return MakeEmulatedMousePad();
        case SimDeviceKind::kHeadset:
            return MakeEmulatedHeadset();
    }
    return nullptr;
}

}  // namespace r88::sim
