#pragma once
// The focused application on X11: the window manager's active-window
// announcements, read when the X connection has something to say (a socket
// notifier; nothing is polled).
#include <QObject>
#include <QPointer>
#include <memory>
#include <string>

#include "app/focus_watch.h"
#include "platform/x11_active_window.h"

class QSocketNotifier;

namespace r88 {

// The names an X window is known by: instance, class, program.
FocusedApplication ApplicationOfWindow(const X11WindowIdentity& window, const std::string& procRoot = "/proc");

class CX11FocusWatch : public QObject, public IFocusWatch {
    Q_OBJECT
public:
    // `display`: empty for $DISPLAY.
    explicit CX11FocusWatch(std::string display = {}, QObject* parent = nullptr);
    ~CX11FocusWatch() override;

    bool Start(Report report) override;

private:
    void OnReadable();
    void ReportActive();

    CX11ActiveWindow window_;
    Report report_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace r88
