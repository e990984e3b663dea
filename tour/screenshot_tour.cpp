// Walks every page, tab and dialog of the main window on emulated devices and
// saves each as a PNG, so the whole interface can be looked over in one
// language and at one scale (the scale comes from QT_SCALE_FACTOR):
//
//   screenshot_tour OUTDIR PREFIX LANGUAGE     e.g. screenshot_tour shots en-100 0
//
// writes OUTDIR/PREFIX-<what>.png (PREFIX-keyboard-keys.png, ...). The window
// is driven through its own controls, as a user's clicks would; dialogs are
// the real ones, shot while they are open and then cancelled. Everything the
// window writes goes to a temporary home folder.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMenu>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "app/desktop_input_source.h"
#include "app/device_hook.h"
#include "app/device_manager.h"
#include "app/focus_profile_switcher.h"
#include "app/layout_tags.h"
#include "app/light_control_bus.h"
#include "app/main_wnd.h"
#include "app/page_walk.h"
#include "device/qt/device_option_ui.h"
#include "device/qt/orvane_usb_device.h"
#include "headset/sound_library_environment.h"
#include "platform/app_identity.h"
#include "platform/hid_backend.h"
#include "platform/paths.h"
#include "platform/window_messages.h"
#include "sim/emulated_devices.h"
#include "sim/sim_bus.h"
#include "tests/device/mouse_test_tables.h"
#include "ui/dialogs.h"
#include "ui/find_control.h"
#include "ui/font_set.h"
#include "ui/layout_audit.h"
#include "ui/msg_wnd.h"
#include "ui/skin_frame.h"
#include "ui/skin_resources.h"
#include "update/qt/set_wnd.h"

namespace r88 {
namespace {

struct NoLightBus : ILightControlBus {
    void Announce(int, int) override {}
};

// Lets the event loop run for a while (layouts settle, light frames show).
void Settle(int ms = 250) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool WaitFor(const std::function<bool()>& done, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms) return false;
        Settle(20);
    }
    return true;
}

// The device pages by description row, with the names the pictures carry.
struct PageName {
    int row;
    const char* name;
};
constexpr PageName kPages[] = {{1, "keyboard"}, {0, "mouse"}, {2, "mousepad"}, {3, "headset"}};

class Tour {
public:
    Tour(QString outDir, QString prefix, int language)
        : outDir_(std::move(outDir)), prefix_(std::move(prefix)), language_(language) {}

    int Run() {
        const test::MouseTables mouse = test::MakeMouseTables();
        ApplySoundLibraryEnvironment(SoundLibraryEnvironment(mouse.tables, true, std::string()));
        SetCurrentHidBackend(bus_);
        wnd_ = std::make_unique<CMainWnd>(dialogs_, lightBus_);
        wnd_->SetDeviceTables(mouse.tables);
        wnd_->SetTrayProbe([] { return true; });
        if (!wnd_->Create()) {
            std::fprintf(stderr, "screenshot_tour: no main window: %s\n", wnd_->Error().toUtf8().constData());
            return 1;
        }
        wnd_->Hook().SetDesktopSource(nullptr);  // never read the machine's input devices
        wnd_->SetLanguage(language_);
        wnd_->show();
        wnd_->RestoreLayout();
        Settle(500);
        Shoot(wnd_.get(), "nodevice");

        for (auto device :
             {sim::MakeEmulatedKeyboard(), sim::MakeEmulatedMouse(test::kMouseVendorId, test::kMouseCableId),
              sim::MakeEmulatedMousePad(), sim::MakeEmulatedHeadset()})
            bus_->Plug(device);
        const bool connected = WaitFor(
            [&] {
                for (const PageName& p : kPages)
                    if (!Item(p.row) || !Item(p.row)->TimerActive(CDeviceOptionUI::kTimerLightFrame))
                        return false;
                return true;
            },
            15000);
        if (!connected) std::fprintf(stderr, "screenshot_tour: not every emulated device connected\n");

        const QStringList missing = WalkPages(
            *wnd_, [this](const QString& stop) { ShootPage(stop); }, [](int ms) { Settle(ms); });
        for (const QString& page : missing) {
            std::fprintf(stderr, "screenshot_tour: no %s page\n", qPrintable(page));
            ++failures_;
        }
        TourDialogs();
        TourMessages();

        wnd_->Exit();
        Settle(100);
        wnd_.reset();
        SetCurrentHidBackend(nullptr);
        std::printf("screenshot_tour: %d pictures in %s\n", count_, qPrintable(outDir_));
        std::printf("controls out of view: %d, clipped labels: %d\n", outOfView_, clipped_);
        return failures_ == 0 ? 0 : 1;
    }

private:
    CDeviceOptionUI* Item(int row) {
        for (const CDeviceManager::Page& p : wnd_->Devices().Pages())
            if (p.row == row) return p.item.data();
        return nullptr;
    }
    COrvaneUSBDevice* Device(int row) {
        for (const CDeviceManager::Page& p : wnd_->Devices().Pages())
            if (p.row == row) return p.device.data();
        return nullptr;
    }

    void Shoot(QWidget* w, const QString& what) {
        if (w == nullptr) {
            std::fprintf(stderr, "screenshot_tour: nothing to shoot for %s\n", qPrintable(what));
            ++failures_;
            return;
        }
        const QString path =
            QDir(outDir_).filePath(prefix_ + QLatin1Char('-') + what + QStringLiteral(".png"));
        if (w->grab().save(path, "PNG")) {
            ++count_;
        } else {
            std::fprintf(stderr, "screenshot_tour: cannot write %s\n", qPrintable(path));
            ++failures_;
        }
    }
    void Shoot(QWidget* w, const char* what) { Shoot(w, QString::fromLatin1(what)); }

    // The window, and once more scrolled to the end when the page is taller
    // than the room it has.
    void ShootPage(const QString& what) {
        Shoot(wnd_.get(), what);
        Audit(what);
        auto* scroll = ui::FindControl<QScrollArea>(wnd_.get(), QStringLiteral("device_scroll"));
        if (scroll == nullptr || scroll->verticalScrollBar()->maximum() <= 0) return;
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        Settle(150);
        Shoot(wnd_.get(), what + QStringLiteral("-end"));
        scroll->verticalScrollBar()->setValue(0);
        Settle(50);
    }

    // Prints each control of the window that is out of view or cut, with
    // the page and tab it is on.
    void Audit(const QString& what, const QWidget* window = nullptr) {
        if (window == nullptr) window = wnd_.get();
        for (const ui::LayoutFault& f : ui::AuditLayout(window)) {
            const bool outOfView = f.kind == ui::LayoutFault::Kind::OutOfView;
            ++(outOfView ? outOfView_ : clipped_);
            std::printf("%s %s: %s: %s (%s)\n", qPrintable(prefix_), qPrintable(what),
                        qPrintable(ui::FaultKindName(f.kind)), qPrintable(f.control), qPrintable(f.detail));
        }
    }

    // Clicks a visible button of `root` by name; false when there is none.
    static bool Click(QWidget* root, const QString& name) {
        auto* b = ui::FindControl<QAbstractButton>(root, name);
        if (b == nullptr || !b->isVisibleTo(root->window()) || !b->isEnabled()) return false;
        b->click();
        return true;
    }
    static bool Click(QWidget* root, const char* name) { return Click(root, QString::fromLatin1(name)); }

    // Runs `open`, which shows a modal dialog and waits for it; the dialog is
    // shot once it has settled and then cancelled.
    void ShootModal(const QString& what, const std::function<void()>& open) {
        bool shot = false;
        QTimer poll;
        poll.setInterval(50);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal == nullptr || shot) return;
            shot = true;
            poll.stop();
            Settle(300);
            Shoot(modal, what);
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else
                modal->close();
        });
        poll.start();
        open();
        poll.stop();
        if (!shot) {
            std::fprintf(stderr, "screenshot_tour: no dialog for %s\n", qPrintable(what));
            ++failures_;
        }
        Settle(100);
    }

    void TourDialogs() {
        COrvaneUSBDevice* keyboard = Device(1);
        if (QAbstractButton* s = Item(1) ? Item(1)->Selector() : nullptr) s->click();
        Settle();
        if (Click(keyboard, "profile_fun_spread_btn")) Settle();
        ShootModal(QStringLiteral("dialog-profile-reset"), [&] { Click(keyboard, "device_reset_btn"); });
        ShootModal(QStringLiteral("dialog-profile-import"), [&] { Click(keyboard, "device_import_btn"); });
        ShootModal(QStringLiteral("dialog-profile-export"), [&] { Click(keyboard, "device_export_btn"); });
        Click(keyboard, "profile_fun_spread_btn");
        Settle();

        // Rules to show (the switch stays off: the tour's desktop is not followed).
        wnd_->FocusProfiles().SetSettings(
            {false, {{"firefox", "keyboard", "Profile1"}, {"steam_app_1245620", "headset", "Profile1"}}});
        wnd_->OpenSettingsWindow(false);
        Settle(800);
        Shoot(wnd_->SettingsWindow(), "dialog-settings");
        Audit(QStringLiteral("dialog-settings"), wnd_->SettingsWindow());
        if (Click(wnd_->SettingsWindow(), "focus_rules_btn")) {
            Settle();
            Shoot(wnd_->SettingsWindow(), "dialog-settings-focus-rules");
            Audit(QStringLiteral("dialog-settings-focus-rules"), wnd_->SettingsWindow());
        }
        wnd_->CloseSettingsWindow();
        Settle();

        wnd_->ToggleSkinFrame();
        Settle();
        if (ui::CSkinFrame* frame = wnd_->SkinFrame()) {
            Shoot(frame, "dialog-skin-pictures");
            if (Click(frame, "skin_color")) {
                Settle();
                Shoot(frame, "dialog-skin-colours");
            }
            ShootModal(QStringLiteral("dialog-skin-custom"), [&] { Click(frame, "skin_Custom"); });
        } else {
            Shoot(nullptr, "dialog-skin-pictures");
        }
        if (wnd_->SkinFrame() != nullptr) wnd_->ToggleSkinFrame();
        Settle();

        wnd_->HandleMessage(kMsgTrayIcon, 0, kTrayRightButtonUp);
        WaitFor([&] { return wnd_->TrayMenu() != nullptr && wnd_->TrayMenu()->isVisible(); }, 2000);
        Settle();
        Shoot(wnd_->TrayMenu(), "menu-tray");
        if (wnd_->TrayMenu()) wnd_->TrayMenu()->close();

        ShootModal(QStringLiteral("dialog-no-access"),
                   [&] { wnd_->HandleMessage(kMsgDeviceNoAccess, 0, 0); });
    }

    // The message window with each of its texts.
    void TourMessages() {
        for (const char* id :
             {"message_text_4", "message_text_5", "message_text_6", "message_text_7", "message_text_9",
              "message_text_16", "profile_delete_confirm", "profile_reset_confirm", "device_defaults_confirm",
              "profile_delete_last", "profile_name_empty", "profile_import_not_profile",
              "profile_export_failed", "macro_export_failed", "keyset_macro_missing",
              "shoot_import_refused_text", "shoot_write_failed_text", "skin_picture_unreadable"}) {
            ui::CMsgWnd box(wnd_.get());
            box.Build();
            // A text with a count gets one, as its caller gives it.
            QString text = wnd_->ResolveTextId(QString::fromLatin1(id));
            text.replace(QStringLiteral("%d"), QStringLiteral("12"));
            // A text that names a file gets one.
            text.replace(QStringLiteral("%1"), QString::fromLatin1(id).endsWith(QLatin1String("_confirm"))
                                                   ? QStringLiteral("Gaming")
                                                   : QStringLiteral("/home/user/Documents/Gaming.json"));
            text.replace(QStringLiteral("%s"), QStringLiteral("/home/user/Documents/Burst.mac"));
            box.Setup(QString(), text, wnd_->Dpi(), false, ui::kConfirmCancel);
            box.show();
            Settle(150);
            Shoot(&box, QStringLiteral("message-") + QString::fromLatin1(id));
            box.close();
        }
    }

    QString outDir_;
    QString prefix_;
    int language_;
    int count_ = 0;
    int failures_ = 0;
    int outOfView_ = 0;
    int clipped_ = 0;
    std::shared_ptr<sim::SimHidBus> bus_ = std::make_shared<sim::SimHidBus>();
    ui::CQtDialogs dialogs_;
    NoLightBus lightBus_;
    std::unique_ptr<CMainWnd> wnd_;
};

}  // namespace
}  // namespace r88

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: screenshot_tour OUTDIR PREFIX LANGUAGE-INDEX\n");
        return 2;
    }
    // The window's settings, profiles and macros live in a home of the tour's own.
    QTemporaryDir home;
    if (!home.isValid()) return 1;
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME"})
        qputenv(name, home.filePath(QString::fromLatin1(name)).toUtf8());

    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(r88::kAppName));
    QApplication::setQuitOnLastWindowClosed(false);
    const QString outDir = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(outDir)) return 1;

    const QString programFolder = QString::fromStdString(r88::ProgramFolder());
    r88::ui::CPrivateFonts fonts;
    fonts.LoadAll(programFolder);
    if (!r88::ui::CSkinResources::Instance().Load(programFolder + QStringLiteral("skin/"))) {
        std::fprintf(stderr, "screenshot_tour: %s\n",
                     qPrintable(r88::ui::CSkinResources::Instance().Error()));
        return 1;
    }
    r88::RegisterControlClasses();
    r88::Tour tour(outDir, QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]));
    return tour.Run();
}
