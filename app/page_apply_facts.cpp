/*
 * Gathers the facts that ApplyFacts needs for one device page. Keyboards and mice give their
 * protocol, the number of stored macros, the size of the macro image and their stored settings.
 * Mouse pads and headsets give only their settings and light state. Any other kind of device gets
 * default facts.
 */
#include "app/page_apply_facts.h"

#include <vector>

#include "cli/apply_facts.h"
#include "headset/qt/orvane_hs6533_device.h"
#include "keyboard/qt/orvane_keyboard_device.h"
#include "macro/macro_store.h"
#include "mouse/mouse_write_sequences.h"
#include "mouse/qt/orvane_mouse_device.h"
#include "mouse/qt/orvane_mouse_pad_device.h"
#include "platform/json_file.h"

namespace r88 {

namespace {

// A fresh store is built on each call, rooted at the data folder named after the device, so every
// call reads what is on disk at that moment.
CMacroStore StoreOf(COrvaneUSBDevice& page) { return CMacroStore(DeviceDataFolder(page.GetDeviceName())); }

}  // namespace

std::size_t PageMacroImageBytes(COrvaneUSBDevice& page, std::size_t* capacity) {
    std::size_t room = 0;
    // Only keyboards and mice hold macros. Any other page returns 0 and leaves *capacity
    // untouched.
    if (auto* keyboard = qobject_cast<COrvaneKeyboardDevice*>(&page))
        room = keyboard->Protocol().MacroCapacity();
    else if (auto* mouse = qobject_cast<COrvaneMouseDevice*>(&page))
        room = mouse->Protocol().Info().MacroCapacity();
    else
        return 0;
    if (capacity != nullptr) *capacity = room;
    std::vector<std::uint8_t> image;
    // StoreMacroImage gives a callable that fills image for the given capacity. The result is the
    // length of that image, not the capacity.
    StoreMacroImage(StoreOf(page))(room, image);
    return image.size();
}

ApplyFacts PageApplyFacts(COrvaneUSBDevice& page) {
    if (auto* keyboard = qobject_cast<COrvaneKeyboardDevice*>(&page)) {
        CKeyboardProfiledata& profile = keyboard->KeyboardProfile();
        // The store is read twice: once here for the macro list, and again inside
        // PageMacroImageBytes.
        return KeyboardApplyFacts(keyboard->Protocol(), StoreOf(page).LoadMacroList().size(),
                                  PageMacroImageBytes(page), profile.ReadLightState(), profile.ReadKeyboardSystem());
    }
    if (auto* mouse = qobject_cast<COrvaneMouseDevice*>(&page)) {
        // Only the mouse also reports whether its command channel is slow.
        return MouseApplyFacts(mouse->Protocol(), StoreOf(page).LoadMacroList().size(), PageMacroImageBytes(page),
                               MouseSettingsFrom(mouse->MouseProfile()), page.CommandChannel().IsSlow());
    }
    if (auto* pad = qobject_cast<COrvaneMousePadDevice*>(&page))
        return LightApplyFacts(pad->Settings(), pad->Profile()->ReadLightState());
    if (auto* headset = qobject_cast<COrvaneHS6533Device*>(&page))
        return LightApplyFacts(headset->Settings(), headset->Profile()->ReadLightState());
    return {};
}

}  // namespace r88
