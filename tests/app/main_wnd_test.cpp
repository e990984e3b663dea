#include "app/main_wnd.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

#include "app/application.h"
#include "app/device_manager.h"
#include "app/light_control_bus.h"
#include "app/single_instance.h"
#include "device/qt/device_option_ui.h"
#include "device/qt/orvane_usb_device.h"
#include "platform/app_identity.h"
#include "platform/hid_backend.h"
#include "platform/trace.h"
#include "sim/emulated_devices.h"
#include "sim/sim_bus.h"
#include "tests/ui/scripted_dialogs.h"
#include "tests/ui/ui_fixture.h"
#include "tests/ui/wait.h"
#include "ui/dpi.h"
#include "ui/find_control.h"
#include "ui/font_set.h"
#include "ui/msg_wnd.h"
#include "ui/skin_frame.h"
#include "ui/skin_resources.h"
#include "update/qt/set_wnd.h"

namespace r88 {
namespace {

struct RecordingLightBus : ILightControlBus {
    std::vector<std::pair<int, int>> announced;
    void Announce(int w, int l) override { announced.emplace_back(w, l); }
};

class MainWndTest : public test::SkinTest {
protected:
    void SetUp() override {
        test::SkinTest::SetUp();
        qputenv("VANTIRO_DATA_DIR", (test::BinaryDir() + QStringLiteral("/share/vantiro-r88")).toUtf8());
        // The device pages keep their profiles in a private data folder, and
        // no device is plugged: the window looks at an empty emulated bus.
        ASSERT_TRUE(home_.isValid());
        savedDataHome_ = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", home_.path().toUtf8());
        // The settings file (language, window size) is the test's own too.
        savedConfigHome_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", home_.filePath(QStringLiteral("config")).toUtf8());
        previousBackend_ = CurrentHidBackend();
        SetCurrentHidBackend(simBus_);
        Recreate();
    }

    // A fresh window; `hidden` as with --hidden, on a desktop with or without
    // a tray (`tray`; Qt's answer when not given).
    // Tests stand for a desktop unless told otherwise.
    void Recreate(bool hidden = false, std::optional<bool> tray = std::nullopt, bool desktop = true) {
        wnd_.reset();
        wnd_ = std::make_unique<CMainWnd>(dialogs_, bus_);
        if (tray) wnd_->SetTrayProbe([shown = *tray] { return shown; });
        wnd_->SetDesktopProbe([desktop] { return desktop; });
        wnd_->SetStartHidden(hidden);
        ASSERT_TRUE(wnd_->Create()) << wnd_->Error().toStdString();
    }

    void TearDown() override {
        wnd_.reset();
        SetCurrentHidBackend(previousBackend_);
        if (savedDataHome_.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", savedDataHome_);
        if (savedConfigHome_.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", savedConfigHome_);
    }

    void Click(const char* name) {
        auto* b = ui::FindControl<QPushButton>(wnd_.get(), QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        QTest::mouseClick(b, Qt::LeftButton);
    }

    QTemporaryDir home_;
    QByteArray savedDataHome_;
    QByteArray savedConfigHome_;
    std::shared_ptr<IHidBackend> previousBackend_;
    std::shared_ptr<sim::SimHidBus> simBus_ = std::make_shared<sim::SimHidBus>();
    test::CScriptedDialogs dialogs_;
    RecordingLightBus bus_;
    std::unique_ptr<CMainWnd> wnd_;
};

TEST_F(MainWndTest, StartsShownWithTheApplicationTitleAndTakesTheLighting) {
    EXPECT_EQ(wnd_->windowTitle().toUtf8(), QByteArray("VANTIRO  R88 Gaming Keyboard"));
    EXPECT_TRUE(wnd_->isVisible());
    EXPECT_EQ(wnd_->size(), CMainWnd::kInitialSize);
    ASSERT_EQ(bus_.announced.size(), 1u);
    EXPECT_EQ(bus_.announced[0], std::make_pair(1, 1));
    // Timer 1011 lays the window out at its full size.
    EXPECT_TRUE(test::WaitUntil([&] { return wnd_->RestoreLayoutCount() > 0; }));
    EXPECT_EQ(wnd_->size(), CMainWnd::kLayoutSize);
    const QSize needed = wnd_->Root()->minimumSizeHint();
    EXPECT_LE(needed.width(), CMainWnd::kLayoutSize.width());
    EXPECT_LE(needed.height(), CMainWnd::kLayoutSize.height());
    EXPECT_TRUE(ui::FindControl(wnd_.get(), QStringLiteral("No_device_Link"))->isVisible());
}

TEST_F(MainWndTest, CloseButtonOnlyHidesAndTheTrayBringsTheWindowBack) {
    wnd_->SetTrayProbe([] { return true; });
    Click("closebtn");
    EXPECT_FALSE(wnd_->isVisible());
    wnd_->HandleMessage(kMsgTrayIcon, 0, kTrayLeftButtonUp);
    EXPECT_TRUE(wnd_->isVisible());
    wnd_->HandleMessage(kMsgTrayIcon, 0, kTrayLeftButtonUp);
    EXPECT_FALSE(wnd_->isVisible());
    wnd_->HandleMessage(kMsgApplication, 0, 1);  // a second start
    EXPECT_TRUE(wnd_->isVisible());
}

TEST_F(MainWndTest, LightControlTogglesAnnouncesAndFollowsRequests) {
    auto* status = ui::FindControl<QPushButton>(wnd_.get(), QStringLiteral("control_light_status"));
    Click("control_light_status");
    EXPECT_FALSE(wnd_->LightControl());
    EXPECT_EQ(bus_.announced.back(), std::make_pair(1, 0));
    EXPECT_EQ(status->property("textId").toString(), QStringLiteral("light_control_off"));
    wnd_->HandleMessage(kMsgLightControlRequest, 1, 1);
    EXPECT_TRUE(wnd_->LightControl());
    EXPECT_EQ(status->property("textId").toString(), QStringLiteral("light_control_on"));
    wnd_->HandleMessage(kMsgLightControlRequest, 0, 0);  // only wParam 1 is a request
    EXPECT_TRUE(wnd_->LightControl());
    EXPECT_EQ(bus_.announced.size(), 2u);  // requests are not announced back
}

TEST_F(MainWndTest, WhileSuspendedOnlyTheEarlyMessagesAreHandled) {
    const int layouts = wnd_->RestoreLayoutCount();
    wnd_->HandleMessage(kMsgPowerBroadcast, kPowerSuspend, 0);
    EXPECT_FALSE(wnd_->Awake());
    wnd_->HandleMessage(kMsgDisplayChange, 0, 0);
    wnd_->HandleMessage(kMsgDpiChanged, 144, 0);
    wnd_->HandleMessage(kMsgTimer, CMainWnd::kTimerRestoreLayout, 0);
    EXPECT_EQ(wnd_->RestoreLayoutCount(), layouts);
    EXPECT_FALSE(wnd_->RelayoutPending());
    // Messages before the check still work.
    wnd_->HandleMessage(kMsgLightControlRequest, 1, 0);
    EXPECT_FALSE(wnd_->LightControl());

    wnd_->HandleMessage(kMsgPowerBroadcast, kPowerResume, 0);
    EXPECT_TRUE(wnd_->Awake());
    wnd_->HandleMessage(kMsgDisplayChange, 0, 0);
    EXPECT_GT(wnd_->RestoreLayoutCount(), layouts);
}

TEST_F(MainWndTest, SetLanguageAppliesOnlyANewIndexAndSwitchesFontsByTable) {
    wnd_->SetLanguage(1);
    EXPECT_EQ(wnd_->Language(), 1);
    EXPECT_EQ(ui::CFontSet::Instance().Family(), QStringLiteral("Arial Unicode MS"));
    EXPECT_EQ(wnd_->ResolveTextId(QStringLiteral("menu_exit")), QStringLiteral("退出"));

    ui::CFontSet::Instance().Install(QStringLiteral("Marker"));
    TraceCapture trace;
    wnd_->SetLanguage(1);  // the current index: nothing at all happens
    EXPECT_EQ(ui::CFontSet::Instance().Family(), QStringLiteral("Marker"));
    EXPECT_FALSE(trace.Contains("写成功！"));

    wnd_->SetLanguage(0);
    EXPECT_EQ(ui::CFontSet::Instance().Family(), QStringLiteral("Meiryo UI"));
    EXPECT_EQ(wnd_->ResolveTextId(QStringLiteral("menu_exit")), QStringLiteral("Exit"));
    EXPECT_TRUE(trace.Contains("写成功！"));

    // No font family and no language entry for 3: fonts and texts stay.
    wnd_->SetLanguage(3);
    EXPECT_EQ(wnd_->Language(), 3);
    EXPECT_EQ(ui::CFontSet::Instance().Family(), QStringLiteral("Meiryo UI"));
    EXPECT_EQ(wnd_->ResolveTextId(QStringLiteral("menu_exit")), QStringLiteral("Exit"));

    // A family but no entry for 2: the fonts change, the language stays.
    trace.Clear();
    wnd_->SetLanguage(2);
    EXPECT_EQ(wnd_->Language(), 2);
    EXPECT_EQ(ui::CFontSet::Instance().Family(), QStringLiteral("Arial Unicode MS"));
    EXPECT_EQ(wnd_->ResolveTextId(QStringLiteral("menu_exit")), QStringLiteral("Exit"));
    EXPECT_FALSE(trace.Contains("写成功！"));
}

// The named families are seldom installed: Chinese falls back to a CJK font
// first (no boxes), every other language to DejaVu Sans.
TEST_F(MainWndTest, LanguageFontsFallBackToInstalledFamilies) {
    struct Case {
        int index;
        const char* firstFallback;
    };
    for (const Case& c : {Case{1, "Noto Sans CJK SC"}, Case{0, "DejaVu Sans"}, Case{2, "DejaVu Sans"}}) {
        wnd_->SetLanguage(c.index);
        for (const int id : {ui::CFontSet::kDefaultFontId, 0, 50}) {
            const QStringList families = ui::CFontSet::Instance().Font(id).families();
            ASSERT_GE(families.size(), 2) << c.index;
            EXPECT_EQ(families[0], ui::CFontSet::Instance().Family()) << c.index;
            EXPECT_EQ(families[1], QString::fromLatin1(c.firstFallback)) << c.index;
        }
        EXPECT_EQ(wnd_->font().families(),
                  ui::CFontSet::Instance().Font(ui::CFontSet::kDefaultFontId).families());
    }
    wnd_->SetLanguage(0);
}

TEST_F(MainWndTest, TitleButtonsWithoutAnActionStayInTheLayoutButHidden) {
    struct Case {
        const char* name;
        bool shown;
    };
    for (const Case& c :
         {Case{"gamemodebtn", false}, Case{"cloudbtn", false}, Case{"smarteyesbtn", false},
          Case{"skinbtn", true}, Case{"setbtn", true}, Case{"minbtn", true}, Case{"closebtn", true}}) {
        QWidget* b = ui::FindControl(wnd_.get(), QString::fromLatin1(c.name));
        ASSERT_NE(b, nullptr) << c.name;
        EXPECT_EQ(b->isVisible(), c.shown) << c.name;
    }
}

TEST_F(MainWndTest, StoredLanguageIsUsedAtTheNextStart) {
    wnd_->SetLanguage(1);
    wnd_.reset();
    wnd_ = std::make_unique<CMainWnd>(dialogs_, bus_);
    ASSERT_TRUE(wnd_->Create());
    EXPECT_EQ(wnd_->Language(), 1);
    wnd_->SetLanguage(0);
}

TEST_F(MainWndTest, MenuCommandsAreKnownByNameNotByPlace) {
    // Neither a bare index nor an unknown name ends anything; other names
    // belong to the macro action menu.
    EXPECT_EQ(wnd_->HandleMessage(kMsgMenuCommand, 0, 0), 1);
    MenuCommand macro{QStringLiteral("macro_item_play")};
    EXPECT_EQ(wnd_->HandleMessage(kMsgMenuCommand, 0, reinterpret_cast<intptr_t>(&macro)), 1);
    EXPECT_FALSE(wnd_->Exiting());
    EXPECT_TRUE(wnd_->isVisible());

    // The tray menu's "exit" item names its command.
    wnd_->HandleMessage(kMsgTrayIcon, 0, kTrayRightButtonUp);
    ASSERT_TRUE(test::WaitUntil([&] { return wnd_->TrayMenu() != nullptr; }));
    auto* exit = wnd_->TrayMenu()->findChild<QAction*>(QStringLiteral("exit"));
    ASSERT_NE(exit, nullptr);
    TraceCapture trace;
    exit->trigger();
    ASSERT_TRUE(test::WaitUntil([&] { return wnd_->Exiting(); }));
    EXPECT_TRUE(trace.Contains("退出测试"));
    EXPECT_TRUE(wnd_->Devices().Stopping());
    EXPECT_FALSE(wnd_->isVisible());
}

TEST_F(MainWndTest, TheTrayMenuIsWhatItsLayoutSays) {
    // The items, their order, texts and commands, as the menu was opened.
    auto open = [&] {
        if (wnd_->TrayMenu() != nullptr) wnd_->TrayMenu()->close();
        wnd_->HandleMessage(kMsgTrayIcon, 0, kTrayRightButtonUp);
        EXPECT_TRUE(
            test::WaitUntil([&] { return wnd_->TrayMenu() != nullptr && wnd_->TrayMenu()->isVisible(); }));
        QStringList items;
        for (QAction* a : wnd_->TrayMenu()->actions())
            items << (a->isSeparator() ? QStringLiteral("-")
                                       : a->objectName() + QLatin1Char('=') + a->text());
        return items;
    };
    EXPECT_EQ(open(), (QStringList{QStringLiteral("show=Show window"), QStringLiteral("exit=Exit")}));
    wnd_->SetLanguage(1);
    EXPECT_EQ(open(), (QStringList{QStringLiteral("show=显示窗口"), QStringLiteral("exit=退出")}));
    wnd_->SetLanguage(0);

    // A skin of its own decides the items; an item with another command ends nothing.
    QTemporaryDir skin;
    ASSERT_TRUE(skin.isValid());
    auto write = [&](const QString& name, const QByteArray& text) {
        QDir().mkpath(QFileInfo(skin.filePath(name)).path());
        QFile f(skin.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    write(QStringLiteral("res.xml"), "<Res/>");
    write(QStringLiteral("XML/Menus/menu.xml"),
          "<Menu><MenuElement name=\"settings\" text=\"tip_settings\"/><Separator/>"
          "<MenuElement name=\"exit\" text=\"menu_exit\"/></Menu>");
    ASSERT_TRUE(ui::CSkinResources::Instance().Load(skin.path()));
    EXPECT_EQ(open(), (QStringList{QStringLiteral("settings=Settings"), QStringLiteral("-"),
                                   QStringLiteral("exit=Exit")}));
    wnd_->TrayMenu()->actions().front()->trigger();
    QTest::qWait(50);
    EXPECT_FALSE(wnd_->Exiting());

    // A layout that cannot be read still leaves the ways back and out of the program.
    write(QStringLiteral("XML/Menus/menu.xml"), "<NotAMenu/>");
    EXPECT_EQ(open(), (QStringList{QStringLiteral("show=Show window"), QStringLiteral("exit=Exit")}));
    wnd_->TrayMenu()->close();
    ASSERT_TRUE(ui::CSkinResources::Instance().Load(test::SourceDir() + QStringLiteral("/skin/")));
}

TEST_F(MainWndTest, TheTrayMenusShowWindowBringsBackAHiddenOrMinimisedWindow) {
    for (const bool minimised : {false, true}) {
        SCOPED_TRACE(minimised);
        Recreate();
        wnd_->SetTrayProbe([] { return true; });
        if (minimised)
            wnd_->showMinimized();
        else
            Click("closebtn");
        ASSERT_TRUE(!wnd_->isVisible() || wnd_->isMinimized());
        wnd_->HandleMessage(kMsgTrayIcon, 0, kTrayRightButtonUp);
        ASSERT_TRUE(test::WaitUntil([&] { return wnd_->TrayMenu() != nullptr && wnd_->TrayMenu()->isVisible(); }));
        auto* show = wnd_->TrayMenu()->findChild<QAction*>(QStringLiteral("show"));
        ASSERT_NE(show, nullptr);
        show->trigger();
        EXPECT_TRUE(test::WaitUntil([&] { return wnd_->isVisible() && !wnd_->isMinimized(); }));
        EXPECT_FALSE(wnd_->Exiting());
    }
}

TEST_F(MainWndTest, TheCloseButtonsTooltipSaysWhatClosingDoes) {
    auto* close = ui::FindControl<QWidget>(wnd_.get(), QStringLiteral("closebtn"));
    ASSERT_NE(close, nullptr);
    // Asked each time it shows: the tray may come or go while the program runs.
    struct Case {
        bool tray;
        int language;
        const char* tip;
    };
    const Case cases[] = {
        {true, 0, "Close to the tray"},
        {false, 0, "Close and quit the program"},
        {false, 1, "关闭并退出程序"},
        {true, 1, "关闭到托盘"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tip);
        wnd_->SetTrayProbe([tray = c.tray] { return tray; });
        wnd_->SetLanguage(c.language);
        QHelpEvent tip(QEvent::ToolTip, QPoint(2, 2), close->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(close, &tip);
        EXPECT_EQ(close->toolTip(), QString::fromUtf8(c.tip));
    }
    wnd_->SetLanguage(0);
}

TEST_F(MainWndTest, EveryWindowIsTitledWithItsNameInTheUsersLanguage) {
    Click("setbtn");
    Click("skinbtn");
    ui::CMsgWnd message(wnd_.get());
    struct Case {
        int language;
        const char* settings;
        const char* skin;
        const char* message;
    };
    const Case cases[] = {{0, "Settings", "Background skin", "Message"}, {1, "设置", "背景皮肤", "消息"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        wnd_->SetLanguage(c.language);
        ASSERT_NE(wnd_->SettingsWindow(), nullptr);
        ASSERT_NE(wnd_->SkinFrame(), nullptr);
        EXPECT_EQ(wnd_->SettingsWindow()->windowTitle(), QString::fromUtf8(c.settings));
        EXPECT_EQ(wnd_->SkinFrame()->windowTitle(), QString::fromUtf8(c.skin));
        EXPECT_EQ(message.windowTitle(), QString::fromUtf8(c.message));
    }
    wnd_->SetLanguage(0);
}

TEST_F(MainWndTest, ClosingHidesToATrayAndEndsTheProgramWithoutOne) {
    struct Case {
        bool tray;
        bool byWindowManager;  // the window manager's close, else the skin's close button
    };
    for (const Case c : {Case{true, false}, Case{true, true}, Case{false, false}, Case{false, true}}) {
        SCOPED_TRACE(testing::Message() << "tray " << c.tray << ", window manager " << c.byWindowManager);
        Recreate();
        wnd_->SetTrayProbe([tray = c.tray] { return tray; });
        TraceCapture trace;
        if (c.byWindowManager)
            wnd_->close();
        else
            Click("closebtn");
        EXPECT_FALSE(wnd_->isVisible());
        // Without a tray the workers are stopped as the tray menu's exit does.
        EXPECT_EQ(wnd_->Exiting(), !c.tray);
        EXPECT_EQ(wnd_->Devices().Stopping(), !c.tray);
        EXPECT_EQ(trace.Contains("退出测试"), !c.tray);
    }
}

TEST_F(MainWndTest, CtrlQEndsTheProgramTrayOrNot) {
    for (const bool tray : {true, false}) {
        SCOPED_TRACE(tray);
        Recreate();
        wnd_->SetTrayProbe([tray] { return tray; });
        wnd_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(wnd_.get()));
        QTest::keyClick(wnd_.get(), Qt::Key_Q, Qt::ControlModifier);
        EXPECT_TRUE(wnd_->Exiting());
        EXPECT_TRUE(wnd_->Devices().Stopping());
    }
}

TEST_F(MainWndTest, StartedHiddenItStaysHiddenUntilTheTrayOrASecondStartAsks) {
    for (const bool bySecondStart : {true, false}) {
        SCOPED_TRACE(bySecondStart);
        Recreate(true, true);
        EXPECT_FALSE(wnd_->isVisible());
        // Neither timer 1011, nor the first scan's message, nor a device
        // connection brings it up.
        wnd_->HandleMessage(kMsgApplication, 0, 0);
        auto keyboard = sim::MakeEmulatedKeyboard();
        simBus_->Plug(keyboard);
        ASSERT_TRUE(test::WaitUntil([&] {
            for (const CDeviceManager::Page& p : wnd_->Devices().Pages())
                if (p.item && p.item->IsVisibleItem()) return true;
            return false;
        }));
        QTest::qWait(150);
        EXPECT_FALSE(wnd_->isVisible());
        EXPECT_EQ(wnd_->RestoreLayoutCount(), 0);

        if (bySecondStart)
            wnd_->HandleMessage(kMsgApplication, 0, 1);
        else
            wnd_->HandleMessage(kMsgTrayIcon, 0, kTrayLeftButtonUp);
        EXPECT_TRUE(wnd_->isVisible());
        EXPECT_EQ(wnd_->size(), CMainWnd::kLayoutSize);  // laid out when first shown
        // From then on it behaves as a window started shown.
        wnd_->hide();
        simBus_->Unplug(keyboard);
        ASSERT_TRUE(test::WaitUntil([&] { return !wnd_->SelectedDevice(); }));
        simBus_->Plug(keyboard);
        EXPECT_TRUE(test::WaitUntil([&] { return wnd_->isVisible(); }));
        simBus_->Unplug(keyboard);
    }
}

// The autostart entry starts --hidden; on a desktop without a tray nothing
// could bring such a window back, so it shows at once and stays shown.
TEST_F(MainWndTest, StartedHiddenWithoutATrayItIsShown) {
    Recreate(true, false);
    EXPECT_TRUE(wnd_->isVisible());
    EXPECT_TRUE(test::WaitUntil([&] { return wnd_->RestoreLayoutCount() > 0; }));
    EXPECT_EQ(wnd_->size(), CMainWnd::kLayoutSize);
    // Device connections and the first scan's message keep it shown, as for a window started shown.
    wnd_->HandleMessage(kMsgApplication, 0, 0);
    EXPECT_TRUE(wnd_->isVisible());

    // A headless run (no screen anybody sees) keeps it hidden, tray or not.
    Recreate(true, false, false);
    EXPECT_FALSE(wnd_->isVisible());
}

// "No device connected" → OK: the notice goes; the window hides to a tray
// where there is one, and stays (the program running) where there is none.
TEST_F(MainWndTest, TheNoDeviceNoticesOkHidesItAndNeverEndsTheProgram) {
    for (const bool tray : {false, true}) {
        SCOPED_TRACE(tray);
        Recreate(false, tray);
        QWidget* notice = ui::FindControl(wnd_.get(), QStringLiteral("No_device_Link"));
        ASSERT_NE(notice, nullptr);
        ASSERT_TRUE(notice->isVisible());
        Click("nodevice_ok_btn");
        EXPECT_TRUE(notice->isHidden());
        EXPECT_EQ(wnd_->isVisible(), !tray);
        EXPECT_FALSE(wnd_->Exiting());
        EXPECT_FALSE(wnd_->Devices().Stopping());
        // Shown again (tray click, second start) with still no device: the notice is back.
        wnd_->HandleMessage(kMsgApplication, 0, 1);
        EXPECT_TRUE(wnd_->isVisible());
        EXPECT_FALSE(notice->isHidden());
    }
}

// The skin's style costs memory for every control: a window nobody sees goes
// without it, and gets it back, with the user's background, when shown.
TEST_F(MainWndTest, AWindowNobodySeesGoesWithoutTheSkinsStyleAndGetsItBackWhenShown) {
    const QString style = ui::CSkinResources::Instance().StyleSheet();
    ASSERT_FALSE(style.isEmpty());
    wnd_->SetTrayProbe([] { return true; });
    EXPECT_EQ(wnd_->styleSheet(), style);  // started shown

    Recreate(true, true);
    EXPECT_TRUE(wnd_->styleSheet().isEmpty());
    // A background chosen while nobody sees the window is kept for when it is shown.
    const QColor colour(0x11, 0x22, 0x33);
    ASSERT_TRUE(wnd_->Receive(ui::SkinChangedParam{true, colour.rgba(), QString()}));
    EXPECT_TRUE(wnd_->Root()->styleSheet().isEmpty());
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        wnd_->HandleMessage(kMsgTrayIcon, 0, kTrayLeftButtonUp);
        ASSERT_TRUE(wnd_->isVisible());
        EXPECT_EQ(wnd_->styleSheet(), style);
        EXPECT_TRUE(wnd_->Root()->styleSheet().contains(QStringLiteral("rgba(17, 34, 51, 255)")))
            << wnd_->Root()->styleSheet().toStdString();
        EXPECT_EQ(wnd_->Skin().colour, colour.rgba());
        Click("closebtn");  // to the tray
        ASSERT_FALSE(wnd_->isVisible());
        EXPECT_TRUE(wnd_->styleSheet().isEmpty());
        EXPECT_TRUE(wnd_->Root()->styleSheet().isEmpty());
    }
}

TEST_F(MainWndTest, ASecondStartRestoresAMinimisedWindow) {
    for (const bool alsoHidden : {false, true}) {
        SCOPED_TRACE(alsoHidden);
        wnd_->showMinimized();
        ASSERT_TRUE(wnd_->isMinimized());
        if (alsoHidden) wnd_->hide();
        wnd_->HandleMessage(kMsgApplication, 0, 1);
        EXPECT_TRUE(wnd_->isVisible());
        EXPECT_FALSE(wnd_->isMinimized());
        EXPECT_FALSE(wnd_->windowState() & Qt::WindowMinimized);
    }
}

// A second start, through the single-instance socket as a second process
// sends it: the minimised window comes back, and the activation token the
// second start was given (Wayland) is where Qt's activation reads it; a
// token that is no short line of printable text is not passed on.
TEST_F(MainWndTest, ASecondStartThroughTheSocketRestoresTheMinimisedWindowWithItsToken) {
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    CSingleInstance first(QString::fromUtf8(kAppName), runtime.path());
    ASSERT_TRUE(first.Acquire());
    WakeWindowOnSecondStart(first, *wnd_);
    const QByteArray saved = qgetenv(kActivationTokenVariable);
    const struct {
        QString given;
        QByteArray passed;
    } cases[] = {
        {QString(), QByteArray()},
        {QStringLiteral("kwin-7431_TIME1234"), QByteArray("kwin-7431_TIME1234")},
        {QStringLiteral("two words"), QByteArray()},
        {QStringLiteral("line\nwake 0 1"), QByteArray()},
        {QString(CSingleInstance::kMaxTokenLength + 1, QLatin1Char('t')), QByteArray()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given.toStdString());
        qunsetenv(kActivationTokenVariable);
        wnd_->showMinimized();
        ASSERT_TRUE(wnd_->isMinimized());
        CSingleInstance second(QString::fromUtf8(kAppName), runtime.path());
        EXPECT_FALSE(second.Acquire());
        ASSERT_TRUE(second.WakeRunning(1500, c.given));
        EXPECT_TRUE(test::WaitUntil([&] { return wnd_->isVisible() && !wnd_->isMinimized(); }));
        EXPECT_EQ(qgetenv(kActivationTokenVariable), c.passed);
    }
    if (saved.isNull())
        qunsetenv(kActivationTokenVariable);
    else
        qputenv(kActivationTokenVariable, saved);
}

TEST_F(MainWndTest, ADpiChangeStaysThroughLaterLayouts) {
    wnd_->HandleMessage(kMsgDpiChanged, 144, 0);
    EXPECT_EQ(wnd_->Dpi(), 144);
    EXPECT_EQ(ui::CToolkitDpi::Current(), 144);
    // Every later layout returns to the screen's DPI, not to 96.
    wnd_->HandleMessage(kMsgDisplayChange, 0, 0);
    wnd_->HandleMessage(kMsgTimer, CMainWnd::kTimerRestoreLayout, 0);
    wnd_->RestoreLayout();
    EXPECT_EQ(ui::CToolkitDpi::Current(), 144);
    EXPECT_EQ(wnd_->size(), CMainWnd::kLayoutSize);
    // A value that is not one of the steps is taken as 96.
    wnd_->HandleMessage(kMsgDpiChanged, 100, 0);
    EXPECT_EQ(wnd_->Dpi(), 96);
    EXPECT_EQ(ui::CToolkitDpi::Current(), 96);
}

TEST_F(MainWndTest, TheWindowResizesMaximisesAndRestoresAndOpensNextTimeAsItWasLeft) {
    ASSERT_TRUE(test::WaitUntil([&] { return wnd_->RestoreLayoutCount() > 0; }));
    EXPECT_EQ(wnd_->size(), CMainWnd::kLayoutSize);
    EXPECT_EQ(wnd_->minimumSize(), CMainWnd::kMinimumSize);
    EXPECT_GT(wnd_->maximumSize().width(), 1920);
    QWidget* maxbtn = ui::FindControl(wnd_.get(), QStringLiteral("maxbtn"));
    QWidget* restorebtn = ui::FindControl(wnd_.get(), QStringLiteral("restorebtn"));
    ASSERT_NE(maxbtn, nullptr);
    ASSERT_NE(restorebtn, nullptr);
    EXPECT_TRUE(maxbtn->isVisible());
    EXPECT_FALSE(restorebtn->isVisible());

    // The user's size outlives the later layouts (a display change, the tray's show).
    wnd_->resize(1500, 900);
    wnd_->HandleMessage(kMsgDisplayChange, 0, 0);
    wnd_->RestoreLayout();
    EXPECT_EQ(wnd_->size(), QSize(1500, 900));

    Click("maxbtn");
    EXPECT_TRUE(test::WaitUntil([&] { return wnd_->isMaximized(); }));
    EXPECT_FALSE(maxbtn->isVisible());
    EXPECT_TRUE(restorebtn->isVisible());
    Click("restorebtn");
    EXPECT_TRUE(test::WaitUntil([&] { return !wnd_->isMaximized(); }));
    EXPECT_TRUE(maxbtn->isVisible());
    EXPECT_FALSE(restorebtn->isVisible());

    // Ended at 1500 x 900: the next start opens so.
    wnd_->Exit();
    Recreate();
    ASSERT_TRUE(test::WaitUntil([&] { return wnd_->RestoreLayoutCount() > 0; }));
    EXPECT_EQ(wnd_->size(), QSize(1500, 900));
    EXPECT_FALSE(wnd_->isMaximized());

    // Closed to the tray maximised: the next start is maximised.
    wnd_->SetTrayProbe([] { return true; });
    wnd_->showMaximized();
    ASSERT_TRUE(test::WaitUntil([&] { return wnd_->isMaximized(); }));
    Click("closebtn");
    EXPECT_FALSE(wnd_->isVisible());
    wnd_.reset();
    Recreate();
    ASSERT_TRUE(test::WaitUntil([&] { return wnd_->RestoreLayoutCount() > 0; }));
    EXPECT_TRUE(test::WaitUntil([&] { return wnd_->isMaximized(); }));
    EXPECT_TRUE(ui::FindControl(wnd_.get(), QStringLiteral("restorebtn"))->isVisible());
}

TEST(FitWindowTest, TheDesignSizeStaysWhereItFitsAndTheWindowNeverLeavesTheArea) {
    struct Case {
        QRect area;
        QRect expected;
    };
    const QSize design = CMainWnd::kLayoutSize;
    for (const Case& c : {
             Case{QRect(0, 0, 1920, 1080), QRect(285, 135, 1350, 810)},
             Case{QRect(0, 0, 1366, 728), QRect(8, 0, 1350, 728)},           // 1366 x 768 with a panel below
             Case{QRect(0, 32, 1280, 688), QRect(0, 32, 1280, 688)},         // a panel above
             Case{QRect(1920, 0, 1280, 1024), QRect(1920, 107, 1280, 810)},  // a second screen
             Case{QRect(), QRect(0, 0, 1350, 810)},                          // no screen known
         }) {
        SCOPED_TRACE(testing::Message()
                     << c.area.x() << "," << c.area.y() << " " << c.area.width() << "x" << c.area.height());
        const QRect placed = CMainWnd::FitWindow(design, c.area);
        EXPECT_EQ(placed, c.expected);
        if (c.area.isValid()) {
            EXPECT_TRUE(c.area.contains(placed));
        }
    }
}

TEST_F(MainWndTest, OnASmallScreenTheTitleBarStaysOnItAndTheBoardPictureShrinksInsteadOfScrolling) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.size() < 2) GTEST_SKIP() << "the test platform has one screen";
    QScreen* laptop = screens[1];
    ASSERT_LT(laptop->availableGeometry().height(), CMainWnd::kLayoutSize.height());
    wnd_->setScreen(laptop);
    wnd_->RestoreLayout();
    const QRect area = laptop->availableGeometry();
    EXPECT_EQ(wnd_->geometry(), CMainWnd::FitWindow(CMainWnd::kLayoutSize, area));
    QWidget* title = ui::FindControl(wnd_.get(), QStringLiteral("title_bar"));
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(area.contains(QRect(title->mapToGlobal(QPoint(0, 0)), title->size())));
    // Nothing the window needs is taller or wider than its smallest size.
    const QSize needed = wnd_->Root()->minimumSizeHint();
    EXPECT_LE(needed.height(), CMainWnd::kMinimumSize.height());
    EXPECT_LE(needed.width(), CMainWnd::kMinimumSize.width());

    // Asked for less, the window keeps its smallest size; the keyboard's
    // picture gives up height and the page does not scroll.
    wnd_->resize(1000, 560);
    EXPECT_EQ(wnd_->size(), CMainWnd::kMinimumSize);
    COrvaneUSBDevice* keyboard = nullptr;
    for (const CDeviceManager::Page& p : wnd_->Devices().Pages())
        if (p.device && p.device->GetSelectPanel() && p.device->GetKeyCount() == 126) keyboard = p.device;
    ASSERT_NE(keyboard, nullptr);
    ui::FindControl(wnd_.get(), QStringLiteral("No_device_Link"))->hide();
    auto* pages = ui::FindControl<QStackedWidget>(wnd_.get(), QStringLiteral("device_switch"));
    auto* scroll = ui::FindControl<QScrollArea>(wnd_.get(), QStringLiteral("device_scroll"));
    ASSERT_NE(pages, nullptr);
    ASSERT_NE(scroll, nullptr);
    ASSERT_EQ(scroll->widget(), pages);
    pages->setCurrentWidget(keyboard);
    QWidget* picture = keyboard->GetSelectPanel();
    EXPECT_TRUE(test::WaitUntil([&] { return picture->height() < 242; }));
    EXPECT_EQ(scroll->verticalScrollBar()->maximum(), 0);
    EXPECT_GE(picture->height(), picture->minimumHeight());
    EXPECT_TRUE(keyboard->rect().contains(QRect(picture->mapTo(keyboard, QPoint(0, 0)), picture->size())));
}

TEST_F(MainWndTest, NumberedFontsReachEveryPageAndWindowBuiltAtStart) {
    wnd_->SetLanguage(1);
    Recreate();  // the stored language: its fonts go out before the pages are built
    const ui::CFontSet& fonts = ui::CFontSet::Instance();
    ASSERT_EQ(fonts.Family(), QStringLiteral("Arial Unicode MS"));
    auto check = [&fonts](QWidget* root) {
        int numbered = 0;
        for (QWidget* w : root->findChildren<QWidget*>()) {
            const QVariant id = w->property("fontId");
            if (!id.isValid()) continue;
            ++numbered;
            SCOPED_TRACE(w->objectName().toStdString());
            EXPECT_TRUE(w->testAttribute(Qt::WA_SetFont));  // its own font, not only the window's
            EXPECT_EQ(w->font().family(), fonts.Font(id.toInt()).family());
        }
        return numbered;
    };
    QStringList pageFonts;
    for (const CDeviceManager::Page& p : wnd_->Devices().Pages())
        for (QWidget* w : p.device->findChildren<QWidget*>())
            if (w->property("fontId").isValid()) pageFonts << w->objectName();
    EXPECT_TRUE(pageFonts.contains(QStringLiteral("keyboard_system_panel_title")));
    EXPECT_GT(check(wnd_.get()), 10);
    // A message window made later gets them as well.
    ui::CMsgWnd box(wnd_.get());
    box.Build();
    EXPECT_GT(check(&box), 0);
    wnd_->SetLanguage(0);
}

}  // namespace
}  // namespace r88
