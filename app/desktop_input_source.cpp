/*
 * Reads desktop key and button events from input nodes on an EvdevLoop thread and hands them to
 * the thread that called Start through CEventHandOver. sources_ mirrors the loop's devices by
 * index and is shared by both threads under mutex_; each device is reported to the folder through
 * Closed when it ends or on Stop.
 */
#include "app/desktop_input_source.h"

#include <unistd.h>

#include <QMetaObject>

namespace r88 {

namespace {

// A fixed set of open fds, each a keyboard and a mouse; nothing is added.
class CFixedDevices : public IInputDeviceFolder {
public:
    explicit CFixedDevices(CEvdevDesktopInput::DeviceOpener open) : open_(std::move(open)) {}
    std::vector<OpenedInputDevice> OpenAll() override {
        std::vector<OpenedInputDevice> devices;
        if (open_)
            for (const int fd : open_()) devices.push_back({fd, {}, true, true});
        return devices;
    }
    // A negative value tells Start there is no watch, so the loop never asks for added devices.
    int StartWatching() override { return -1; }
    void StopWatching() override {}
    std::vector<OpenedInputDevice> OpenAdded() override { return {}; }
    void Closed(const std::string&) override {}

private:
    CEvdevDesktopInput::DeviceOpener open_;
};

}  // namespace

CEventHandOver::Callback CEventHandOver::Begin(Callback onEvent) {
    // Made on the first Begin, so it belongs to that thread and queued calls run there; later
    // calls reuse it, which is why Begin must stay on one thread.
    if (context_ == nullptr) context_ = std::make_unique<QObject>();
    onEvent_ = std::make_shared<Callback>(std::move(onEvent));
    // Only a weak pointer is captured: once End() resets onEvent_ or a new Begin replaces it,
    // lock() fails and events already queued go nowhere.
    return [context = context_.get(), weak = std::weak_ptr<Callback>(onEvent_)](const InputDeviceEvent& event) {
        QMetaObject::invokeMethod(
            context,
            [weak, event] {
                if (const std::shared_ptr<Callback> deliver = weak.lock()) (*deliver)(event);
            },
            Qt::QueuedConnection);
    };
}

CEvdevDesktopInput::CEvdevDesktopInput() : CEvdevDesktopInput(std::make_unique<CInputDeviceFolder>()) {}

CEvdevDesktopInput::CEvdevDesktopInput(std::unique_ptr<IInputDeviceFolder> folder) : folder_(std::move(folder)) {}

CEvdevDesktopInput::CEvdevDesktopInput(DeviceOpener openDevices)
    : CEvdevDesktopInput(std::make_unique<CFixedDevices>(std::move(openDevices))) {}

CEvdevDesktopInput::~CEvdevDesktopInput() {
    Stop();
}

bool CEvdevDesktopInput::Available() {
    if (Running()) return true;
    const std::vector<OpenedInputDevice> devices = folder_->OpenAll();
    // Devices are opened only to see whether any exists, then each is closed and reported to the
    // folder, so Available leaves nothing open.
    for (const OpenedInputDevice& d : devices) {
        ::close(d.fd);
        folder_->Closed(d.path);
    }
    return !devices.empty();
}

std::vector<int> CEvdevDesktopInput::Record(std::vector<OpenedInputDevice> devices) {
    std::vector<int> fds;
    const std::lock_guard lock(mutex_);
    for (OpenedInputDevice& d : devices) {
        fds.push_back(d.fd);
        sources_.push_back({std::move(d.path), d.keyboard, d.mouse, false});
    }
    return fds;
}

bool CEvdevDesktopInput::Start(Callback onEvent) {
    // A running delivery is stopped and its sources closed before the new ones are recorded.
    Stop();
    std::vector<int> fds = Record(folder_->OpenAll());
    if (fds.empty()) {
        Stop();
        return false;
    }
    auto deliver = handOver_.Begin(std::move(onEvent));
    // Runs on the reading thread.
    auto loop = std::make_unique<EvdevLoop>(std::move(fds), [this, deliver](const InputDeviceEvent& event) {
        // The source is marked ended under the lock so Stop will not report it again; the folder
        // is told outside the lock.
        if (event.kind == InputEventKind::kEnded) {
            std::string path;
            {
                const std::lock_guard lock(mutex_);
                if (event.source < sources_.size()) {
                    sources_[event.source].ended = true;
                    path = sources_[event.source].path;
                }
            }
            folder_->Closed(path);
        }
        deliver(event);
    });
    if (const int watch = folder_->StartWatching(); watch >= 0)
        loop->Watch(watch, [this] { return Record(folder_->OpenAdded()); });
    if (!loop->Start()) {
        Stop();
        return false;
    }
    loop_ = std::move(loop);
    return true;
}

void CEvdevDesktopInput::Stop() {
    // The reading thread ends first, so nothing new is queued after this.
    loop_.reset();
    handOver_.End();
    folder_->StopWatching();
    const std::lock_guard lock(mutex_);
    for (const Source& s : sources_)
        if (!s.ended) folder_->Closed(s.path);
    sources_.clear();
}

DesktopReach CEvdevDesktopInput::Reach() const {
    DesktopReach reach;
    const std::lock_guard lock(mutex_);
    if (loop_ == nullptr) return reach;
    for (const Source& s : sources_) {
        if (s.ended) continue;
        reach.keys = reach.keys || s.keyboard;
        reach.buttons = reach.buttons || s.mouse;
    }
    // Nothing is grabbed here, so every key read still reaches the other programs.
    reach.keysReachOthers = reach.keys;
    return reach;
}

}  // namespace r88
