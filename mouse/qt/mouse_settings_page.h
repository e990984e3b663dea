#pragma once
// What the mouse's settings tab asks of the page it sits on: the profile's
// DPI stages, active stage, polling-rate and lift-off options, the mouse's
// DPI scale, and the head of the mouse's settings memory for the lift-off
// indicator.
#include <array>
#include <cstdint>
#include <optional>

#include "mouse/mouse_protocol.h"
#include "mouse/mouse_stage_edits.h"

namespace r88 {

class IMouseSettingsPage {
public:
    using SettingsHead = std::array<std::uint8_t, CMouseProtocol::kSettingsHeadSize>;

    virtual ~IMouseSettingsPage() = default;
    // The profile's present values.
    virtual MouseStageSettings StageSettings() = 0;
    // The values become `settings`: stored in the profile, which is saved,
    // then the settings block is written to the mouse.
    virtual void ChangeStageSettings(const MouseStageSettings& settings) = 0;
    // How the mouse counts DPI; nothing until it has told.
    virtual std::optional<DpiScale> MouseDpiScale() const = 0;
    // The first bytes of the mouse's settings memory; nothing when the mouse
    // could not be read.
    virtual std::optional<SettingsHead> ReadSettingsHead() = 0;
};

}  // namespace r88
