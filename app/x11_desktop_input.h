#pragma once
// The desktop's keys and buttons on X11, through the X server: no
// privileges needed, every key and button as the desktop gets it, and while
// a recording runs the keys are taken from the other programs.
#include <memory>
#include <string>

#include "app/desktop_input_source.h"
#include "platform/x11_input_capture.h"

namespace r88 {

class CX11DesktopInput : public IDesktopInputSource {
public:
    // `display`: empty for $DISPLAY.
    explicit CX11DesktopInput(std::string display = {});
    ~CX11DesktopInput() override;
    CX11DesktopInput(const CX11DesktopInput&) = delete;
    CX11DesktopInput& operator=(const CX11DesktopInput&) = delete;

    bool Available() override;
    bool Start(Callback onEvent) override;
    void Stop() override;
    DesktopReach Reach() const override;
    bool CanSwallowKeys() const override { return true; }
    void SetKeyGrab(std::uintptr_t window, bool swallowKeys) override;

    bool KeyboardGrabbed() const { return capture_ != nullptr && capture_->KeyboardGrabbed(); }

private:
    std::string display_;
    std::uintptr_t grabWindow_ = 0;
    std::unique_ptr<CX11InputCapture> capture_;
    CEventHandOver handOver_;
};

}  // namespace r88
