// The main window on the emulated devices, offscreen, changing what the
// user's files hold as fast as a busy user would, until it is killed:
// switching, adding, copying, renaming and deleting profiles, and adding,
// renaming, recording and deleting macros. Everything goes through the
// notifications a user's clicks send, so the files are written by the same
// code as in the application.
//
//   crash_driver --sim-state DIR [--seed S]
//
// The data folder is DIR/data/ as under `vantiro-r88 --simulate --sim-state DIR`;
// the caller gives the process private XDG folders and QT_QPA_PLATFORM=offscreen.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "app/desktop_input_source.h"
#include "app/device_hook.h"
#include "app/device_manager.h"
#include "app/layout_tags.h"
#include "app/light_control_bus.h"
#include "app/main_wnd.h"
#include "device/device_tables.h"
#include "device/qt/device_option_ui.h"
#include "device/qt/orvane_usb_device.h"
#include "headset/sound_library_environment.h"
#include "keyboard/qt/orvane_keyboard_device.h"
#include "macro/qt/macro_control_ui.h"
#include "platform/app_identity.h"
#include "platform/hid_backend.h"
#include "platform/paths.h"
#include "profile/qt/device_profile_ui.h"
#include "sim/simulated_setup.h"
#include "ui/dialogs.h"
#include "ui/find_control.h"
#include "ui/notify.h"
#include "ui/skin_resources.h"

namespace r88 {
namespace {

// The function tab MacroStep switches the keyboard to before it looks for the macro controls.
constexpr int kMacroTab = 3;
// Interval of the step timer in main; one Step runs on each timeout.
constexpr int kStepMs = 15;
// The pool Record draws each recorded key from.
constexpr std::uint32_t kScanCodes[] = {0x1E, 0x30, 0x2E, 0x20, 0x12};

// Every question is answered yes; no file dialog is ever opened.
class YesDialogs : public ui::IDialogs {
public:
    int ShowMessage(QWidget*, const QString&, const QString&, int, bool, int) override { return 1; }
    // No file is ever chosen, so any open or save path ends without a file.
    std::optional<QString> OpenFile(QWidget*, const ui::FileFilter&) override { return std::nullopt; }
    std::optional<QString> SaveFile(QWidget*, const ui::FileFilter&, const QString&) override {
        return std::nullopt;
    }
};

// Discards every announcement, so the window's light announcements reach no other process.
struct NoLightBus : ILightControlBus {
    void Announce(int, int) override {}
};

// Drives the window one random action per call to Step, with every choice drawn from one
// generator, so a given seed and the same window state repeat the same sequence.
class Driver {
public:
    Driver(CMainWnd& wnd, unsigned seed) : wnd_(wnd), random_(seed) {}

    // When the picked device is not the selected one, this step only clicks its selector and
    // returns; a later step acts on it once the selection has taken effect.
    void Step() {
        const CDeviceManager::Page* page = Pick();
        if (page == nullptr) return;
        COrvaneUSBDevice& device = *page->device;
        if (wnd_.SelectedDevice() != &device) {
            if (QAbstractButton* selector = page->item->Selector()) selector->click();
            return;
        }
        auto* keyboard = dynamic_cast<COrvaneKeyboardDevice*>(&device);
        // A keyboard with a macro panel gets a macro action on 40 of 100 draws and a profile
        // action otherwise; other devices only get profile actions.
        if (keyboard != nullptr && keyboard->MacroPanel() != nullptr && Chance(40)) {
            MacroStep(*keyboard);
        } else {
            ProfileStep(device);
        }
    }

private:
    // Draws 0 to 99, so Chance(40) is true for 40 of the 100 values.
    bool Chance(int percent) { return std::uniform_int_distribution<int>(0, 99)(random_) < percent; }
    // n must be at least 1; every caller passes a positive constant, a non-empty list size or a
    // combo count above 1.
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    // A shown device's page, mostly the one selected.
    const CDeviceManager::Page* Pick() {
        std::vector<const CDeviceManager::Page*> shown;
        for (const CDeviceManager::Page& p : wnd_.Devices().Pages())
            if (p.device && p.item && p.item->IsVisibleItem() && p.device->ProfileBar() != nullptr)
                shown.push_back(&p);
        if (shown.empty()) return nullptr;
        if (!Chance(10))
            for (const CDeviceManager::Page* p : shown)
                if (p->device == wnd_.SelectedDevice()) return p;
        return shown[static_cast<std::size_t>(Below(static_cast<int>(shown.size())))];
    }

    // A control that is not found under root is silently skipped, so a click on a missing button
    // does nothing.
    static void Send(QWidget* root, const QString& type, const char* name) {
        if (QWidget* control = ui::FindControl(root, QString::fromLatin1(name)))
            ui::CNotifyDispatcher::For(control)->Send(type, control);
    }
    static void Click(QWidget* root, const char* name) { Send(root, ui::event::kClick, name); }

    void ProfileStep(COrvaneUSBDevice& device) {
        auto* combo = ui::FindControl<QComboBox>(&device, QString::fromLatin1(profile_bar::kCombo));
        const int count = combo != nullptr ? combo->count() : 0;
        // Six equal cases; the default covers three of them, so half the draws switch profile.
        // Adding only below 6 and deleting only above 2 keeps the list between 2 and 6 entries as
        // long as each click adds or removes one.
        switch (Below(6)) {
            case 0:
                if (count < 6)
                    Click(&device, Chance(50) ? profile_bar::kAddButton : profile_bar::kCopyButton);
                break;
            case 1:
                if (count > 2) Click(&device, profile_bar::kDeleteButton);
                break;
            case 2:
                if (auto* edit =
                        ui::FindControl<QLineEdit>(&device, QString::fromLatin1(profile_bar::kNameEdit))) {
                    edit->setText(QStringLiteral("Profile %1").arg(Below(1000)));
                    Click(&device, profile_bar::kRenameButton);
                }
                break;
            default:
                if (combo != nullptr && count > 1) {
                    {
                        // With signals blocked, the index change emits no Qt signal; the switch
                        // reaches the window only through the notification sent once the blocker
                        // is gone.
                        const QSignalBlocker quiet(combo);
                        combo->setCurrentIndex(Below(count));
                    }
                    ui::CNotifyDispatcher::For(combo)->Send(ui::event::kItemSelect, combo);
                }
                break;
        }
    }

    void MacroStep(COrvaneKeyboardDevice& keyboard) {
        // The macro tab is switched to on every macro step, before the count is read and any
        // control is looked up.
        keyboard.SetFunctionTab(kMacroTab);
        const int macros = MacroCount(keyboard);
        // Four equal cases: add below 8 macros, delete above 3, rename, or record into the current
        // macro when one exists.
        switch (Below(4)) {
            case 0:
                if (macros < 8) Click(&keyboard, "macro_btn_name_add");
                break;
            case 1:
                if (macros > 3) Click(&keyboard, "macro_btn_name_sub");
                break;
            case 2:
                if (auto* edit = ui::FindControl<QLineEdit>(
                        &keyboard, QString::fromLatin1(CMacroControlUI::kRenameEdit))) {
                    edit->setText(QStringLiteral("Macro %1").arg(Below(1000)));
                    Click(&keyboard, "macro_btn_name_edit");
                }
                break;
            default:
                if (macros > 0) Record(keyboard);
                break;
        }
    }

    static int MacroCount(COrvaneKeyboardDevice& keyboard) {
        // Only reached from Step after MacroPanel() was checked non-null.
        return static_cast<int>(keyboard.MacroPanel()->Editor().Macros().size());
    }

    // A few keys recorded as the hook hands them over, then saved.
    void Record(COrvaneKeyboardDevice& keyboard) {
        Click(&keyboard, CMacroControlUI::kStartButton);
        if (!wnd_.Hook().Installed()) return;
        // Records 1 to 4 keys; each is sent as a key-down and then a key-up message straight to
        // the window's handler, which receives a pointer to the same stack record both times.
        for (int i = 0, n = 1 + Below(4); i < n; ++i) {
            HookKeyRecord record;
            record.scanCode = kScanCodes[Below(static_cast<int>(std::size(kScanCodes)))];
            for (std::uintptr_t action : {kHookKeyDown, kHookKeyUp})
                wnd_.HandleMessage(kMsgHookKeyKbMacro, action, reinterpret_cast<intptr_t>(&record));
        }
        // The stop button ends the recording, and the recorded keys are saved through the same
        // path a user's stop click takes.
        Click(&keyboard, CMacroControlUI::kStopButton);
    }

    CMainWnd& wnd_;
    std::mt19937 random_;
};

}  // namespace
}  // namespace r88

int main(int argc, char** argv) {
    std::string stateFolder;
    unsigned seed = std::random_device{}();
    // Arguments are read in flag-value pairs, so "--seed 7 --sim-state /tmp/s" gives seed 7; an
    // unknown pair is skipped and a lone trailing argument is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--sim-state") == 0) stateFolder = argv[i + 1];
        if (std::strcmp(argv[i], "--seed") == 0)
            seed = static_cast<unsigned>(std::strtoul(argv[i + 1], nullptr, 10));
    }
    // Without a state folder there is no data root to drive, so the program prints its usage and
    // exits with 2.
    if (stateFolder.empty()) {
        std::fprintf(stderr, "usage: crash_driver --sim-state DIR [--seed S]\n");
        return 2;
    }
    using namespace r88;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(kAppName));
    // With an offscreen window, closing the last window must not end the event loop; the process
    // runs until it is killed.
    QApplication::setQuitOnLastWindowClosed(false);

    // The data root, sound environment, skin and control classes are set up before the window is
    // created, because the window reads them while it is being created.
    SetUserDataRoot(SimulatedDataRoot(stateFolder));
    ApplySoundLibraryEnvironment(SoundLibraryEnvironment(ProductDeviceTables(), true, stateFolder));
    if (!ui::CSkinResources::Instance().Load(QString::fromStdString(ProgramFolder()) +
                                             QStringLiteral("skin/"))) {
        std::fprintf(stderr, "crash_driver: %s\n",
                     ui::CSkinResources::Instance().Error().toUtf8().constData());
        return 1;
    }
    RegisterControlClasses();
    std::string problem;
    std::optional<sim::SimulatedSetup> setup = sim::MakeSimulatedSetup(stateFolder, problem);
    if (!setup) {
        std::fprintf(stderr, "crash_driver: %s\n", problem.c_str());
        return 1;
    }
    // The simulated bus becomes the HID backend; setup is declared before the window, so it is
    // destroyed after it.
    SetCurrentHidBackend(setup->bus);

    // Both are declared before the window that holds references to them, so they outlive it.
    YesDialogs dialogs;
    NoLightBus lightBus;
    auto wnd = std::make_unique<CMainWnd>(dialogs, lightBus);
    if (!wnd->Create()) {
        std::fprintf(stderr, "crash_driver: %s\n", wnd->Error().toUtf8().constData());
        return 1;
    }
    // Recordings read this window's input only, never the machine's input devices.
    wnd->Hook().SetDesktopSource(nullptr);

    Driver driver(*wnd, seed);
    QTimer steps;
    // The lambda holds driver by reference; the timer is declared after driver, so it is destroyed
    // first and no timeout reaches a destroyed driver.
    QObject::connect(&steps, &QTimer::timeout, [&driver] { driver.Step(); });
    steps.start(kStepMs);
    const int code = QApplication::exec();
    // The window is destroyed while the application, the setup and the dialogs still exist.
    wnd.reset();
    return code;
}
