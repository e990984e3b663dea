#include "app/x11_focus_watch.h"

#include <QSocketNotifier>

#include <unistd.h>

#include "platform/process_name.h"
#include "platform/trace.h"

namespace r88 {

FocusedApplication ApplicationOfWindow(const X11WindowIdentity& window, const std::string& procRoot) {
    FocusedApplication app;
    if (window.none) return app;
    for (std::string name : {window.instance, window.windowClass, ProcessName(window.pid, procRoot)}) {
        // A window may say anything: what no rule could name is left out.
        if (name.empty() || !ValidApplicationName(name)) continue;
        app.names.push_back(std::move(name));
    }
    return app;
}

CX11FocusWatch::CX11FocusWatch(std::string display, QObject* parent)
    : QObject(parent), window_(std::move(display)) {}

CX11FocusWatch::~CX11FocusWatch() = default;

bool CX11FocusWatch::Start(Report report) {
    if (!window_.Open()) return false;
    report_ = std::move(report);
    notifier_ = std::make_unique<QSocketNotifier>(window_.Descriptor(), QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { OnReadable(); });
    ReportActive();
    // The queries may have read announcements into the connection's queue.
    OnReadable();
    return true;
}

void CX11FocusWatch::OnReadable() {
    // Each query reads the socket too: go on until a pass finds nothing new.
    while (window_.TakeChanges()) ReportActive();
    if (!window_.Connected() && notifier_) {
        Trace("focus watch: the X server went away\n");
        notifier_->setEnabled(false);
    }
}

void CX11FocusWatch::ReportActive() {
    const X11WindowIdentity window = window_.Active();
    if (!report_) return;
    if (window.pid != 0 && window.pid == static_cast<std::uint32_t>(getpid()))
        report_(std::nullopt);
    else
        report_(ApplicationOfWindow(window));
}

}  // namespace r88
