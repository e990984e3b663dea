#include "app/x11_desktop_input.h"

namespace r88 {

CX11DesktopInput::CX11DesktopInput(std::string display) : display_(std::move(display)) {}

CX11DesktopInput::~CX11DesktopInput() {
    Stop();
}

bool CX11DesktopInput::Available() {
    return capture_ != nullptr || CX11InputCapture::Available(display_);
}

void CX11DesktopInput::SetKeyGrab(std::uintptr_t window, bool swallowKeys) {
    grabWindow_ = swallowKeys ? window : 0;
}

bool CX11DesktopInput::Start(Callback onEvent) {
    Stop();
    auto capture = std::make_unique<CX11InputCapture>(display_, grabWindow_, handOver_.Begin(std::move(onEvent)));
    if (!capture->Start()) {
        handOver_.End();
        return false;
    }
    capture_ = std::move(capture);
    return true;
}

void CX11DesktopInput::Stop() {
    // The reading thread ends first, so nothing new is queued after this.
    capture_.reset();
    handOver_.End();
}

DesktopReach CX11DesktopInput::Reach() const {
    if (capture_ == nullptr || !capture_->Connected()) return {};
    return {true, true, grabWindow_ == 0};
}

}  // namespace r88
