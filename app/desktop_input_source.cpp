#include "app/desktop_input_source.h"

#include <unistd.h>

#include <QMetaObject>

namespace r88 {

std::vector<int> OpenDesktopInputDevices(const std::string& dir) {
    std::vector<int> fds;
    for (const EvdevDeviceInfo& device : ListReadableInputDevices(dir))
        if (const int fd = OpenInputDevice(device.path); fd >= 0) fds.push_back(fd);
    return fds;
}

CEvdevDesktopInput::CEvdevDesktopInput() : CEvdevDesktopInput([] { return OpenDesktopInputDevices(); }) {}

CEvdevDesktopInput::CEvdevDesktopInput(DeviceOpener openDevices) : openDevices_(std::move(openDevices)) {}

CEvdevDesktopInput::~CEvdevDesktopInput() {
    Stop();
}

bool CEvdevDesktopInput::Available() {
    if (Running()) return true;
    const std::vector<int> fds = openDevices_ ? openDevices_() : std::vector<int>{};
    for (const int fd : fds) ::close(fd);
    return !fds.empty();
}

bool CEvdevDesktopInput::Start(Callback onEvent) {
    Stop();
    std::vector<int> fds = openDevices_ ? openDevices_() : std::vector<int>{};
    if (fds.empty()) return false;
    // Events are handled on the thread of the first Start, not on the reading thread.
    if (context_ == nullptr) context_ = std::make_unique<QObject>();
    onEvent_ = std::make_shared<Callback>(std::move(onEvent));
    auto loop = std::make_unique<EvdevLoop>(
        std::move(fds),
        [context = context_.get(), weak = std::weak_ptr<Callback>(onEvent_)](const InputDeviceEvent& event) {
            if (event.kind == InputEventKind::kEnded) return;  // that device just stops sending
            QMetaObject::invokeMethod(
                context,
                [weak, event] {
                    if (const std::shared_ptr<Callback> deliver = weak.lock()) (*deliver)(event);
                },
                Qt::QueuedConnection);
        });
    if (!loop->Start()) {
        onEvent_.reset();
        return false;
    }
    loop_ = std::move(loop);
    return true;
}

void CEvdevDesktopInput::Stop() {
    // The reading thread ends first, so nothing new is queued after this.
    loop_.reset();
    onEvent_.reset();
}

}  // namespace r88
