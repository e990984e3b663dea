// Recording latency: the time from a key event given to the main window
// while a macro recording runs to its row in the macro panel's event list,
// through the whole path a user's key press takes (the input hook's filter,
// the hook message, the main window's routing, the recorder, the row
// widgets, once the event loop has had its pass). The window runs offscreen with the emulated keyboard plugged in;
// the desktop's input devices are not read, so the window is the source.
// Goal: under 1 ms of host time per event.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QTemporaryDir>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>

#include "app/desktop_input_source.h"
#include "app/device_hook.h"
#include "app/device_manager.h"
#include "app/light_control_bus.h"
#include "app/main_wnd.h"
#include "device/qt/device_option_ui.h"
#include "keyboard/qt/orvane_keyboard_device.h"
#include "macro/qt/macro_control_ui.h"
#include "platform/hid_backend.h"
#include "sim/emulated_devices.h"
#include "sim/sim_bus.h"
#include "sim/usb_frame_clock.h"
#include "ui/dialogs.h"
#include "ui/find_control.h"
#include "ui/notify.h"

namespace r88 {
namespace {

constexpr int kMacroTab = 3;
constexpr int kEventsPerRun = 1800;  // a macro holds 2000 rows

struct SilentDialogs : ui::IDialogs {
    int ShowMessage(QWidget*, const QString&, const QString&, int, bool, int) override { return 1; }
    std::optional<QString> OpenFile(QWidget*, const ui::FileFilter&) override { return std::nullopt; }
    std::optional<QString> SaveFile(QWidget*, const ui::FileFilter&, const QString&) override {
        return std::nullopt;
    }
};

struct NoLightBus : ILightControlBus {
    void Announce(int, int) override {}
};

// The window with the emulated keyboard connected and a macro to record into.
class RecordingWindow {
public:
    bool Open() {
        if (!home_.isValid()) return false;
        qputenv("XDG_DATA_HOME", home_.filePath(QStringLiteral("data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", home_.filePath(QStringLiteral("config")).toUtf8());
        SetCurrentHidBackend(bus_);
        wnd_ = std::make_unique<CMainWnd>(dialogs_, lightBus_);
        if (!wnd_->Create()) return false;
        wnd_->Hook().SetDesktopSource(nullptr);
        bus_->SetReplyLatency(sim::kUsbReplyLatencyMs);  // as hardware answers
        bus_->Plug(board_);
        keyboard_ = FindKeyboard();
        if (keyboard_ == nullptr || keyboard_->MacroPanel() == nullptr) return false;
        keyboard_->SetFunctionTab(kMacroTab);
        Click("macro_btn_name_add");
        list_ = ui::FindControl<QListWidget>(keyboard_, QString::fromLatin1(CMacroControlUI::kActionList));
        return list_ != nullptr && keyboard_->MacroPanel()->Editor().SelectedMacro() == 0;
    }
    ~RecordingWindow() {
        wnd_.reset();
        SetCurrentHidBackend(nullptr);
    }

    // A recording from an empty macro.
    void Restart() {
        if (keyboard_->MacroPanel()->Recording()) Click("macro_btn_stopredio");
        Click("macro_btn_deleteall");
        Click("macro_btn_starredio");
    }
    QListWidget& List() { return *list_; }
    QWidget& Target() { return *list_->window(); }

private:
    COrvaneKeyboardDevice* FindKeyboard() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            for (const CDeviceManager::Page& p : wnd_->Devices().Pages())
                if (auto* k = qobject_cast<COrvaneKeyboardDevice*>(p.device.data());
                    k != nullptr && p.item && p.item->TimerActive(CDeviceOptionUI::kTimerLightFrame))
                    return k;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return nullptr;
    }
    void Click(const char* name) {
        QWidget* control = ui::FindControl(keyboard_, QString::fromLatin1(name));
        if (control != nullptr) ui::CNotifyDispatcher::For(control)->Send(ui::event::kClick, control);
    }

    QTemporaryDir home_;
    std::shared_ptr<sim::SimHidBus> bus_ = std::make_shared<sim::SimHidBus>();
    std::shared_ptr<sim::EmulatedDevice> board_ = sim::MakeEmulatedKeyboard();
    SilentDialogs dialogs_;
    NoLightBus lightBus_;
    std::unique_ptr<CMainWnd> wnd_;
    COrvaneKeyboardDevice* keyboard_ = nullptr;
    QListWidget* list_ = nullptr;
};

// Argument 0: the recording path alone (the window's painting held back);
// 1: with the repaint each event's pass of the event loop brings.
void BM_MacroRecordingKeyToRow(benchmark::State& state) {
    RecordingWindow window;
    if (!window.Open()) {
        state.SkipWithError("the window with the emulated keyboard could not be set up");
        return;
    }
    window.Restart();
    window.Target().setUpdatesEnabled(state.range(0) != 0);
    QWidget& target = window.Target();
    bool press = true;
    for (auto _ : state) {
        const int before = window.List().count();
        QKeyEvent e(press ? QEvent::KeyPress : QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier,
                    press ? QStringLiteral("a") : QString());
        QApplication::sendEvent(&target, &e);
        // The row is shown once the event loop has had its pass (rows in view get their widgets then).
        QCoreApplication::processEvents();
        if (window.List().count() != before + 1) {
            state.SkipWithError("the key event did not become a row");
            return;
        }
        press = !press;
    }
    state.counters["rows"] = window.List().count();
}
BENCHMARK(BM_MacroRecordingKeyToRow)->Arg(0)->Arg(1)->Iterations(kEventsPerRun)->Repetitions(5)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace r88
