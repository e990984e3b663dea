// The program on the session bus, called from a second connection the way
// r88ctl and desktop scripts call it: the devices and their objects, every
// method and signal, the errors a hostile caller meets, the page following
// what a call changed, per-device order and bounds, a device that does not
// answer, and a replug. These run on a private bus (dbus-run-session, the
// program_bus_tests entry) and are skipped anywhere else, so that nothing
// is ever put on the user's own bus.
#include <sys/stat.h>
#include <unistd.h>

#include <QComboBox>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "app/bus_caller.h"
#include "app/device_bus_object.h"
#include "app/device_hook.h"
#include "app/device_manager.h"
#include "app/macro_recording_host.h"
#include "app/main_wnd.h"
#include "app/program_bus.h"
#include "cli/ctl_report.h"
#include "device/hid_command_set.h"
#include "device/qt/device_option_ui.h"
#include "device/qt/orvane_usb_device.h"
#include "lighting/qt/light_control_ui.h"
#include "platform/json_file.h"
#include "platform/program_bus_names.h"
#include "platform/window_messages.h"
#include "profile/qt/device_profile_ui.h"
#include "sim/emulated_devices.h"
#include "sim/fault_injector.h"
#include "sim/sim_bus.h"
#include "tests/app/bus_signal_log.h"
#include "tests/app/emulated_window_test.h"
#include "tests/ui/wait.h"
#include "ui/find_control.h"
#include "ui/notify.h"

namespace r88 {
namespace {

namespace fs = std::filesystem;
using sim::SimMemory;

// Bound in milliseconds for waiting on a plug, a bus object or a signal; calls wait longer (20000
// ms in Call), since some of them run the device's commands.
constexpr int kWaitMs = 5000;
// Interface of the single program object at CProgramBus::kPath, which carries Devices and
// Simulation and emits DeviceAdded and DeviceRemoved.
const QString kProgramInterface = QStringLiteral("com.vantiro.r88.Program");
// Interface of each device object; ProfileChanged is emitted on it, and the device methods
// (Profiles, SelectProfile, ApplyProfile, SetLighting, ReadSettings, WriteMacros) are called on
// it.
const QString kDeviceInterface = QStringLiteral("com.vantiro.r88.Device");

// Adds three things to the emulated window: a CProgramBus serving that window on the session bus,
// a second named connection that acts as the outside caller, and a log of the signals that caller
// receives. Each test plugs the emulated devices it needs with Connect.
class ProgramBusTest : public test::EmulatedWindowTest {
protected:
    // The base SetUp runs before the skip check, so the window exists even when the test is
    // skipped; TearDown copes with that, because client_ is still null then.
    void SetUp() override {
        // The window has to exist first, because CProgramBus is built on *wnd_.
        test::EmulatedWindowTest::SetUp();
        if (qEnvironmentVariable("R88_PRIVATE_SESSION_BUS") != QLatin1String("1"))
            GTEST_SKIP() << "runs on a private session bus only (ctest: program_bus_tests)";
        // The program takes its name on the default session connection before the client connects,
        // so the client's calls and signal matches find a service that is already there.
        StartProgramBus();
        // A separately named connection gets its own unique bus name, so calls reach the program
        // the way another process's calls would, and CallerIsOurUser can be tested against it.
        client_ = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("client")));
        ASSERT_TRUE(client_->isConnected());
        const QString service = QString::fromLatin1(CProgramBus::kService);
        const QString program = QString::fromLatin1(CProgramBus::kPath);
        // Every match is made before any device is plugged, so the first DeviceAdded is never
        // missed; log_.entries then holds the signals in the order they arrived.
        ASSERT_TRUE(client_->connect(service, program, kProgramInterface, QStringLiteral("DeviceAdded"), &log_,
                                     SLOT(Received(QDBusMessage))));
        ASSERT_TRUE(client_->connect(service, program, kProgramInterface, QStringLiteral("DeviceRemoved"), &log_,
                                     SLOT(Received(QDBusMessage))));
        // The empty path matches ProfileChanged from every device object, including those created
        // after this subscription.
        ASSERT_TRUE(client_->connect(service, QString(), kDeviceInterface, QStringLiteral("ProfileChanged"), &log_,
                                     SLOT(Received(QDBusMessage))));
    }

    // Order matters here: the program object goes first while the window it refers to still
    // exists, and the client object is released before its named connection is closed.
    void TearDown() override {
        program_.reset();
        if (client_) {
            client_.reset();
            QDBusConnection::disconnectFromBus(QStringLiteral("client"));
        }
        test::EmulatedWindowTest::TearDown();
    }

    // Not a simulation and no state folder, so Simulation answers (false, ""); also called again
    // after a test rebuilds the window, so the new program serves the new one.
    void StartProgramBus() {
        program_ = std::make_unique<CProgramBus>(*wnd_, QDBusConnection::sessionBus(), false, QString());
        ASSERT_TRUE(program_->Start()) << program_->Problem().toStdString();
    }

    // Plugs `device` and waits for its first read and its object on the bus.
    COrvaneUSBDevice& Connect(const std::shared_ptr<sim::EmulatedDevice>& device, int row) {
        // Plugging is asynchronous; the page and its bus object appear only once the window has
        // discovered the device.
        bus_->Plug(device);
        COrvaneUSBDevice& page = Device(row);
        EXPECT_TRUE(test::WaitUntil(
            [&] {
                // The light-frame timer running is taken as the sign that the first read has
                // finished; both conditions must hold. EXPECT rather than ASSERT, so the page is
                // returned even on a timeout and later checks report the failure.
                return Item(row).TimerActive(CDeviceOptionUI::kTimerLightFrame) && program_->ObjectOf(&page) != nullptr;
            },
            kWaitMs));
        return page;
    }
    // Empty when the device has no object (unplugged, or not yet added); a call on an empty path
    // then fails at the caller.
    QString ObjectPath(COrvaneUSBDevice& page) {
        const CDeviceBusObject* object = program_->ObjectOf(&page);
        return object != nullptr ? object->ObjectPath() : QString();
    }

    // Returns at once without waiting, so a test can queue many calls before any is answered, as
    // the flood test does.
    QDBusPendingCall Send(const QString& path, const QString& interface, const QString& method,
                          const QVariantList& args = {}) {
        QDBusMessage call =
            QDBusMessage::createMethodCall(QString::fromLatin1(CProgramBus::kService), path, interface, method);
        call.setArguments(args);
        // A 30 s D-Bus timeout, longer than Call's 20 s wait, so a stalled method shows as Call's
        // own failed wait with the method's name rather than as a NoReply error.
        return client_->asyncCall(call, 30000);
    }
    // A call, the event loop running until its reply.
    QDBusMessage Call(const QString& path, const QString& interface, const QString& method,
                      const QVariantList& args = {}) {
        // The program answers on this same thread, so the event loop must keep running for the
        // reply to be produced; WaitUntil keeps it running until the call finishes.
        QDBusPendingCall pending = Send(path, interface, method, args);
        EXPECT_TRUE(test::WaitUntil([&] { return pending.isFinished(); }, 20000)) << method.toStdString();
        return pending.reply();
    }
    QDBusMessage CallDevice(COrvaneUSBDevice& page, const QString& method, const QVariantList& args = {}) {
        return Call(ObjectPath(page), kDeviceInterface, method, args);
    }

    // On an error reply this flags the failure and returns an empty list, because an error carries
    // no string-list argument, so callers comparing lines fail without crashing.
    static QStringList LinesOf(const QDBusMessage& reply) {
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        return reply.arguments().value(0).toStringList();
    }
    // The hidraw path of the device's command channel, the same string Devices() reports and the
    // first reply line prints after the kind.
    static QString PathOf(COrvaneUSBDevice& page) {
        return QString::fromStdString(page.CommandChannel().Hid().Path());
    }

    // The page's current profile document on disk.
    static Json::Value Document(COrvaneUSBDevice& page) { return CJsonFile().ReadJson(page.GetDocumentPath()); }

    // Files the tests build live under the test's own home folder, which is the base fixture's
    // temporary folder.
    fs::path Scratch() { return fs::path(home_.path().toStdString()) / "scratch"; }
    // The folder is created on each call, so a test may write its first file without preparing
    // anything.
    fs::path WriteFile(const char* name, const Json::Value& document) {
        fs::create_directories(Scratch());
        const fs::path file = Scratch() / name;
        std::ofstream(file) << CJsonFile::StyledText(document);
        return file;
    }

    // Held by pointer so a test can drop it to free the bus name and start another one, as the
    // Simulation and fresh-window tests do.
    std::unique_ptr<CProgramBus> program_;
    std::unique_ptr<QDBusConnection> client_;
    // Its Received slot takes every subscribed signal and records its name, path, kind and text.
    test::BusSignalLog log_;
    // Fresh emulated devices per test; bus_->Plug and Unplug move them in and out, and
    // Memory(SimMemory::kData) reads what they hold.
    std::shared_ptr<sim::EmulatedDevice> pad_ = sim::MakeEmulatedMousePad();
    std::shared_ptr<sim::EmulatedDevice> keyboard_ = sim::MakeEmulatedKeyboard();
};

TEST_F(ProgramBusTest, DevicesPropertiesAndSimulationDescribeWhatIsConnected) {
    COrvaneUSBDevice& pad = Connect(pad_, kPadRow);
    COrvaneUSBDevice& keyboard = Connect(keyboard_, kKeyboardRow);
    // Both DeviceAdded signals, pad first, because it was plugged first.
    ASSERT_TRUE(test::WaitUntil([&] { return log_.entries.size() >= 2; }, kWaitMs));
    EXPECT_EQ(log_.entries[0].name, QStringLiteral("DeviceAdded"));
    EXPECT_EQ(log_.entries[0].path, ObjectPath(pad));
    EXPECT_EQ(log_.entries[0].kind, QStringLiteral("mousepad"));
    EXPECT_EQ(log_.entries[0].text, QStringLiteral("Mouse pad"));
    EXPECT_EQ(log_.entries[1].path, ObjectPath(keyboard));
    EXPECT_EQ(log_.entries[1].kind, QStringLiteral("keyboard"));
    // Numbered by connection.
    EXPECT_EQ(ObjectPath(pad), QStringLiteral("/com/vantiro/r88/devices/1"));
    EXPECT_EQ(ObjectPath(keyboard), QStringLiteral("/com/vantiro/r88/devices/2"));

    // Devices(): the strip's order (the keyboard's row comes first), a(ossss).
    const QDBusMessage reply = Call(QString::fromLatin1(CProgramBus::kPath), kProgramInterface, QStringLiteral("Devices"));
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    EXPECT_EQ(reply.signature(), QStringLiteral("a(ossss)"));
    QList<BusDeviceEntry> devices;
    // The reply's single argument is an array of structs that is unmarshalled into BusDeviceEntry
    // values.
    reply.arguments().value(0).value<QDBusArgument>() >> devices;
    ASSERT_EQ(devices.size(), 2);
    struct Expected {
        COrvaneUSBDevice* page;
        const char* kind;
        const char* name;
    };
    const Expected expected[] = {{&keyboard, "keyboard", "Keyboard"}, {&pad, "mousepad", "Mouse pad"}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(expected[i].kind);
        const BusDeviceEntry& d = devices[i];
        EXPECT_EQ(d.object.path(), ObjectPath(*expected[i].page));
        EXPECT_EQ(d.kind, QLatin1String(expected[i].kind));
        EXPECT_EQ(d.name, QLatin1String(expected[i].name));
        EXPECT_EQ(d.path, PathOf(*expected[i].page));
        // The same as the object's properties.
        for (const auto& [property, value] :
             {std::pair{"Kind", d.kind}, {"Name", d.name}, {"Path", d.path}, {"Firmware", d.firmware}}) {
            const QDBusMessage got = Call(d.object.path(), QStringLiteral("org.freedesktop.DBus.Properties"),
                                          QStringLiteral("Get"), {kDeviceInterface, QString::fromLatin1(property)});
            ASSERT_EQ(got.type(), QDBusMessage::ReplyMessage) << property << got.errorMessage().toStdString();
            EXPECT_EQ(got.arguments().value(0).value<QDBusVariant>().variant().toString(), value) << property;
        }
    }

    const QDBusMessage simulation =
        Call(QString::fromLatin1(CProgramBus::kPath), kProgramInterface, QStringLiteral("Simulation"));
    ASSERT_EQ(simulation.type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(simulation.signature(), QStringLiteral("bs"));
    // The fixture's program was started with no simulation and an empty folder, so the answer is
    // (false, "").
    EXPECT_FALSE(simulation.arguments().value(0).toBool());
    EXPECT_EQ(simulation.arguments().value(1).toString(), QString());
}

TEST_F(ProgramBusTest, SimulationNamesTheCanonicalStateFolder) {
    // The running program must release the service name first, or the new one could not take it.
    program_.reset();
    const QString real = home_.filePath(QStringLiteral("state"));
    ASSERT_TRUE(QDir().mkpath(real));
    const QString link = home_.filePath(QStringLiteral("state-link"));
    ASSERT_TRUE(QFile::link(real, link));
    // The folder is given through a symlink with a trailing "/./", and Simulation must report the
    // resolved real folder instead.
    program_ = std::make_unique<CProgramBus>(*wnd_, QDBusConnection::sessionBus(), true, link + QStringLiteral("/./"));
    ASSERT_TRUE(program_->Start());
    const QDBusMessage simulation =
        Call(QString::fromLatin1(CProgramBus::kPath), kProgramInterface, QStringLiteral("Simulation"));
    EXPECT_TRUE(simulation.arguments().value(0).toBool());
    EXPECT_EQ(simulation.arguments().value(1).toString(), QFileInfo(real).canonicalFilePath());
}

TEST_F(ProgramBusTest, ASecondProgramDoesNotTakeTheName) {
    // A second program on its own connection: the first still owns the well-known name, so Start
    // fails and Problem names that name.
    CProgramBus second(*wnd_, QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("second")),
                       false, QString());
    EXPECT_FALSE(second.Start());
    EXPECT_TRUE(second.Problem().contains(QLatin1String(CProgramBus::kService))) << second.Problem().toStdString();
    // Closed while `second` still exists, which shows that dropping the failed program's
    // connection leaves the first one serving.
    QDBusConnection::disconnectFromBus(QStringLiteral("second"));
    // The first still answers.
    const QDBusMessage reply =
        Call(QString::fromLatin1(CProgramBus::kPath), kProgramInterface, QStringLiteral("Devices"));
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage);
}

TEST_F(ProgramBusTest, SelectProfileRunsTheSelectionFlowTheDropDownFollowsAndAFreshWindowKeepsIt) {
    COrvaneUSBDevice& pad = Connect(pad_, kPadRow);
    CDeviceProfileUI& bar = *pad.ProfileBar();
    // NewProfile makes "Profile2" and makes it current; it is renamed and given effect 2 and red
    // 0x12 before it is saved.
    ASSERT_TRUE(bar.NewProfile().done);  // "Profile2", current
    ASSERT_TRUE(bar.RenameProfile(QStringLiteral("Racing")).done);
    LightState racing = pad.GetLightState();
    racing.effect = 2;
    racing.red = 0x12;
    pad.SetLightState(racing);
    pad.SaveProfile();
    // The new profile's own signal first.
    ASSERT_TRUE(test::WaitUntil(
        [&] { return !log_.entries.empty() && log_.entries.back().name == QStringLiteral("ProfileChanged"); },
        kWaitMs));
    log_.entries.clear();

    QString current;
    // Signature "ass": every profile name in list order, then the current one.
    const QDBusMessage profiles = CallDevice(pad, QStringLiteral("Profiles"));
    ASSERT_EQ(profiles.type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(profiles.signature(), QStringLiteral("ass"));
    EXPECT_EQ(profiles.arguments().value(0).toStringList(), (QStringList{QStringLiteral("Profile1"), QStringLiteral("Racing")}));
    EXPECT_EQ(profiles.arguments().value(1).toString(), QStringLiteral("Racing"));

    // A name in any case; the lines name it as listed.
    const QStringList lines = LinesOf(CallDevice(pad, QStringLiteral("SelectProfile"), {QStringLiteral("PROFILE1")}));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("mousepad  ") + PathOf(pad));
    EXPECT_EQ(lines[1], QStringLiteral("profile: Profile1"));
    // Then the write's line, as apply prints it: the settings block the pad now holds.
    const std::vector<uint8_t> held = pad_->Memory(SimMemory::kData);
    const QString hex = lines[2].mid(QStringLiteral("settings: ").size());
    EXPECT_EQ(hex.toStdString(),
              HexBytes(std::span(held).first(static_cast<std::size_t>(hex.split(QLatin1Char(' ')).size()))));
    // The profile list, the drop-down and the name field all follow a selection made over the bus.
    EXPECT_EQ(bar.List().GetCurrentIndex(), 0);
    auto* combo = qobject_cast<QComboBox*>(ui::FindControl(&bar, QString::fromLatin1(profile_bar::kCombo)));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(bar.GetNameEditText(), QStringLiteral("Profile1"));
    const LightState first = pad.GetLightState();
    EXPECT_NE(first.effect, racing.effect);
    // Written to the device: the pad's settings block holds Profile1's effect.
    EXPECT_EQ(pad_->Memory(SimMemory::kData).at(1), first.effect);

    // The second use: back to Racing; the panel shows it and the device holds it.
    EXPECT_EQ(LinesOf(CallDevice(pad, QStringLiteral("SelectProfile"), {QStringLiteral("Racing")})).value(1),
              QStringLiteral("profile: Racing"));
    EXPECT_EQ(pad.GetLightState(), racing);
    EXPECT_EQ(pad.LightControl()->EffectSelection(), racing.effect);
    EXPECT_EQ(pad_->Memory(SimMemory::kData).at(1), racing.effect);
    // One ProfileChanged for each selection, in the order the calls were made, both from the pad's
    // path.
    ASSERT_TRUE(test::WaitUntil([&] { return log_.entries.size() >= 2; }, kWaitMs));
    EXPECT_EQ(log_.entries[0].name, QStringLiteral("ProfileChanged"));
    EXPECT_EQ(log_.entries[0].path, ObjectPath(pad));
    EXPECT_EQ(log_.entries[0].text, QStringLiteral("Profile1"));
    EXPECT_EQ(log_.entries[1].text, QStringLiteral("Racing"));

    // The window's own choice signals too.
    combo->setCurrentIndex(0);
    wnd_->Notify(ui::Notification{ui::event::kItemSelect, combo});
    ASSERT_TRUE(test::WaitUntil([&] { return log_.entries.size() >= 3; }, kWaitMs));
    EXPECT_EQ(log_.entries[2].text, QStringLiteral("Profile1"));
    // A bus call after the window's own choice still runs the whole flow and gives all three
    // lines.
    EXPECT_EQ(LinesOf(CallDevice(pad, QStringLiteral("SelectProfile"), {QStringLiteral("Racing")})).size(), 3);

    // A fresh window and bus object find Racing current.
    program_.reset();
    bus_->Unplug(pad_);
    wnd_.reset();
    wnd_ = std::make_unique<CMainWnd>(dialogs_, lightBus_);
    wnd_->SetDeviceTables(tables_);
    ASSERT_TRUE(wnd_->Create());
    StartProgramBus();
    COrvaneUSBDevice& again = Connect(pad_, kPadRow);
    const QDBusMessage after = CallDevice(again, QStringLiteral("Profiles"));
    // The choice persisted: the new window and new bus object find Racing current, with its saved
    // light state.
    EXPECT_EQ(after.arguments().value(1).toString(), QStringLiteral("Racing"));
    EXPECT_EQ(again.GetLightState(), racing);
}

TEST_F(ProgramBusTest, ApplyProfileReplacesTheCurrentProfileWritesItAndPrintsWhatR88ctlPrints) {
    COrvaneUSBDevice& pad = Connect(pad_, kPadRow);
    // The current profile's identifier before the apply; the apply must keep it although the file
    // names another.
    const std::string id = pad.ProfileBar()->GetCurrentProfileId();
    Json::Value document = Document(pad);
    // The file claims another name and identifier and changes the light settings: effect 3,
    // brightness 1, red 0x40.
    document["profilename"] = "Somebody else's";
    document["profileUUID"] = "elsewhere";
    Json::Value& info = document["Device"][0]["LightInfo"];
    info["SelectItem"] = 3;
    info["Light"] = 1;
    info["Red"] = 0x40;
    const fs::path file = WriteFile("pad.Json", document);

    const QStringList lines = LinesOf(CallDevice(pad, QStringLiteral("ApplyProfile"), {QString::fromStdString(file.string())}));
    // Two lines only, the kind and path and then the settings line; unlike SelectProfile there is
    // no profile line.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("mousepad  ") + PathOf(pad));
    // The settings line is what the pad now holds.
    const std::vector<uint8_t> held = pad_->Memory(SimMemory::kData);
    ASSERT_TRUE(lines[1].startsWith(QStringLiteral("settings: ")));
    // 10 is the length of "settings: ", so what is left is the space-separated hex bytes.
    const QString hex = lines[1].mid(10);
    const std::size_t count = static_cast<std::size_t>(hex.split(QLatin1Char(' ')).size());
    // Keeps first(count) within the memory read from the pad.
    ASSERT_LE(count, held.size());
    EXPECT_EQ(hex.toStdString(), HexBytes(std::span(held).first(count)));
    EXPECT_EQ(held.at(1), 3);

    // Saved under the current profile's own name and identifier; the page shows it.
    const Json::Value saved = Document(pad);
    // The file's content is taken, but its name and identifier are not: the current profile keeps
    // its own.
    EXPECT_EQ(saved["profileUUID"].asString(), id);
    EXPECT_EQ(saved["profilename"].asString(), "Profile1");
    EXPECT_EQ(saved["Device"][0]["LightInfo"]["Red"].asInt(), 0x40);
    // Still a single profile: applying replaces the current one instead of adding a profile.
    EXPECT_EQ(pad.ProfileBar()->List().GetCount(), 1);
    EXPECT_EQ(pad.GetLightState().effect, 3);
    EXPECT_EQ(pad.LightControl()->EffectSelection(), 3);
    // "Light" in the document is the panel's brightness.
    EXPECT_EQ(pad.LightControl()->Brightness(), 1);
}

TEST_F(ProgramBusTest, ReadSettingsAndWriteMacrosGiveR88ctlsText) {
    COrvaneUSBDevice& keyboard = Connect(keyboard_, kKeyboardRow);
    // Signature "s": the settings come back as a single JSON text that the caller parses itself.
    const QDBusMessage read = CallDevice(keyboard, QStringLiteral("ReadSettings"));
    ASSERT_EQ(read.type(), QDBusMessage::ReplyMessage) << read.errorMessage().toStdString();
    EXPECT_EQ(read.signature(), QStringLiteral("s"));
    Json::Value settings;
    ASSERT_TRUE(Json::Reader().parse(read.arguments().value(0).toString().toStdString(), settings));
    const LightState shown = keyboard.GetLightState();
    // The read values must match the page's light state: SelectItem is the effect, Light the
    // brightness.
    EXPECT_EQ(settings["LightInfo"]["SelectItem"].asInt(), shown.effect);
    EXPECT_EQ(settings["LightInfo"]["Light"].asInt(), shown.brightness);
    EXPECT_TRUE(settings["SystemStages"].isObject());

    // No macros kept: nothing to send, the keyboard keeps what it holds.
    EXPECT_EQ(LinesOf(CallDevice(keyboard, QStringLiteral("WriteMacros"))),
              (QStringList{QStringLiteral("keyboard  ") + PathOf(keyboard), QStringLiteral("macros: 0 (0 bytes)"),
                           QStringLiteral("no macros to send: the keyboard keeps the macros it holds")}));
}

TEST_F(ProgramBusTest, BadArgumentsGetClearErrorsAndChangeNothing) {
    COrvaneUSBDevice& pad = Connect(pad_, kPadRow);
    COrvaneUSBDevice& keyboard = Connect(keyboard_, kKeyboardRow);
    fs::create_directories(Scratch());
    const fs::path fifo = Scratch() / "fifo";
    // A FIFO with no writer: opening it for reading would block, so it must be refused without
    // waiting, which the clock in the loop checks.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path fifoLink = Scratch() / "fifo-link";
    fs::create_symlink(fifo, fifoLink);
    const fs::path big = Scratch() / "big.Json";
    // 9 MiB of spaces and then an empty object, valid JSON, so the refusal that follows can only
    // come from its size.
    std::ofstream(big) << std::string(9u * 1024u * 1024u, ' ') << Json::Value(Json::objectValue);
    const fs::path notJson = Scratch() / "text.Json";
    std::ofstream(notJson) << "LightInfo = 1\n";
    Json::Value headset = Document(pad);
    // The pad's own document with an EqType key added; the test expects that key alone to make it
    // count as another kind's document.
    headset["Device"][0]["SystemSetStages"]["EqType"] = 1;
    const fs::path headsetFile = WriteFile("headset.Json", headset);
    // 4 Mi characters, used both as a profile name and as a file name.
    const QString huge(4 * 1024 * 1024, QLatin1Char('a'));
    const QString absent = QString::fromStdString((Scratch() / "absent.Json").string());

    // Snapshots of the pad's memory and profile file, compared after every case has run.
    const std::vector<uint8_t> before = pad_->Memory(SimMemory::kData);
    const Json::Value document = Document(pad);
    struct Case {
        const char* what;
        QString path;
        const char* method;
        QVariantList args;
        QString error;
    };
    const QString padPath = ObjectPath(pad);
    // Wraps a filesystem path as the single string argument of ApplyProfile.
    const auto file = [](const fs::path& p) { return QVariantList{QString::fromStdString(p.string())}; };
    // Each case names the error expected: an unknown object path gets the bus's own UnknownObject,
    // while errors the program raises use its kBusError names.
    const Case cases[] = {
        {"no such device object", QStringLiteral("/com/vantiro/r88/devices/99"), "Profiles", {},
         QStringLiteral("org.freedesktop.DBus.Error.UnknownObject")},
        {"unknown profile", padPath, "SelectProfile", {QStringLiteral("Nobody")}, QLatin1String(kBusErrorUnknownProfile)},
        {"a 4 MiB profile name", padPath, "SelectProfile", {huge}, QLatin1String(kBusErrorInvalidArgument)},
        {"a 4 MiB file name", padPath, "ApplyProfile", {huge}, QLatin1String(kBusErrorInvalidArgument)},
        {"a FIFO", padPath, "ApplyProfile", file(fifo), QLatin1String(kBusErrorNotAFile)},
        {"a symlink to a FIFO", padPath, "ApplyProfile", file(fifoLink), QLatin1String(kBusErrorNotAFile)},
        {"/dev/zero", padPath, "ApplyProfile", {QStringLiteral("/dev/zero")}, QLatin1String(kBusErrorNotAFile)},
        {"a folder", padPath, "ApplyProfile", file(Scratch()), QLatin1String(kBusErrorNotAFile)},
        {"a 9 MiB file", padPath, "ApplyProfile", file(big), QLatin1String(kBusErrorNotAFile)},
        {"a missing file", padPath, "ApplyProfile", {absent}, QLatin1String(kBusErrorNotAFile)},
        {"not JSON", padPath, "ApplyProfile", file(notJson), QLatin1String(kBusErrorRefused)},
        {"another kind's document", padPath, "ApplyProfile", file(headsetFile), QLatin1String(kBusErrorRefused)},
        {"macros of a mouse pad", padPath, "WriteMacros", {}, QLatin1String(kBusErrorNotSupported)},
        {"a wrong argument type", padPath, "SelectProfile", {42}, QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QElapsedTimer clock;
        clock.start();
        // Sent to the device interface by name, so an argument of the wrong type (42 instead of a
        // string) matches no method and the bus answers UnknownMethod.
        const QDBusMessage reply = Call(c.path, kDeviceInterface, QString::fromLatin1(c.method), c.args);
        EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage);
        EXPECT_EQ(reply.errorName(), c.error) << reply.errorMessage().toStdString();
        // An error name alone is not enough: each refusal must also say why.
        EXPECT_FALSE(reply.errorMessage().isEmpty());
        // A FIFO nobody writes to is never waited on.
        EXPECT_LT(clock.elapsed(), 3000);
    }
    // None of the refused calls wrote to the pad, saved its profile or added a profile.
    EXPECT_EQ(pad_->Memory(SimMemory::kData), before);
    EXPECT_EQ(Document(pad), document);
    EXPECT_EQ(pad.ProfileBar()->List().GetCount(), 1);
    // The keyboard was not touched either, and still answers.
    EXPECT_EQ(LinesOf(CallDevice(keyboard, QStringLiteral("Profiles"))), QStringList{QStringLiteral("Profile1")});
}

TEST_F(ProgramBusTest, SetLightingSetsWhatThePanelSetsAndThePanelFollows) {
    COrvaneUSBDevice& pad = Connect(pad_, kPadRow);
    const LightState before = pad.GetLightState();
    // The changes go as a map of key to variant; the colour must be an unsigned 0xRRGGBB, so
    // 0x102030u means red 16, green 32, blue 48.
    QVariantMap changes;
    changes[QStringLiteral("effect")] = 2;
    changes[QStringLiteral("brightness")] = 3;
    changes[QStringLiteral("colour")] = 0x102030u;
    const QStringList lines = LinesOf(CallDevice(pad, QStringLiteral("SetLighting"), {QVariant::fromValue(changes)}));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("mousepad  ") + PathOf(pad));
    // Keys left out keep their value: speed and direction are printed as they were before the
    // call.
    EXPECT_EQ(lines[1], QStringLiteral("light: effect 2 brightness 3 speed %1 direction %2 multicolour 0 colour 16,32,48")
                            .arg(before.speed)
                            .arg(before.direction));
    LightState expected = before;
    expected.effect = 2;
    expected.brightness = 3;
    expected.red = 0x10, expected.green = 0x20, expected.blue = 0x30;
    // The reply line reports multicolour 0, so the expected state has it at 0 as well.
    expected.multiColor = 0;
    EXPECT_EQ(pad.GetLightState(), expected);
    // Saved in the current profile, written to the pad, shown on the panel.
    const Json::Value stored = Document(pad);
    const Json::Value& info = stored["Device"][0]["LightInfo"];
    EXPECT_EQ(info["SelectItem"].asInt(), 2);
    EXPECT_EQ(info["Light"].asInt(), 3);
    EXPECT_EQ(info["Green"].asInt(), 0x20);
    // Bytes 1 and 2 of the pad's data block hold effect and brightness.
    const std::vector<uint8_t> held = pad_->Memory(SimMemory::kData);
    EXPECT_EQ(held.at(1), 2);
    EXPECT_EQ(held.at(2), 3);
    const QString hex = lines[2].mid(QStringLiteral("settings: ").size());
    EXPECT_EQ(hex.toStdString(),
              HexBytes(std::span(held).first(static_cast<std::size_t>(hex.split(QLatin1Char(' ')).size()))));
    CLightControlUI& panel = *pad.LightControl();
    EXPECT_EQ(panel.EffectSelection(), 2);
    EXPECT_EQ(panel.Brightness(), 3);
    // Channel 1 is green, shown in decimal: 0x20 is 32.
    EXPECT_EQ(panel.ChannelText(1), QStringLiteral("32"));

    // Every refusal leaves everything as it is.
    struct Case {
        const char* what;
        QVariantMap changes;
    };
    // Builds a map with a single key and value for the refusal cases.
    const auto one = [](const char* key, const QVariant& value) { return QVariantMap{{QLatin1String(key), value}}; };
    // Out-of-range values, unknown keys and wrong value types are all refused; so is a signed
    // colour, whose value is in range but whose type is not; and a single bad key refuses the
    // whole map, good keys included.
    const Case refused[] = {
        {"nothing", {}},
        {"an unknown key", one("hue", 1)},
        {"brightness 5", one("brightness", 5)},
        {"speed -1", one("speed", -1)},
        {"direction 2", one("direction", 2)},
        {"multicolour 7", one("multicolour", 7)},
        {"an effect the pad does not have", one("effect", 99)},
        {"a colour beyond RGB", one("colour", 0x1000000u)},
        {"brightness as text", one("brightness", QStringLiteral("3"))},
        {"a signed colour", one("colour", 0x102030)},
        {"one bad key among good ones", QVariantMap{{QStringLiteral("speed"), 1}, {QStringLiteral("brightness"), 9}}},
    };
    // Taken after the successful call, so everything refused below is compared with this state.
    const std::vector<uint8_t> memory = pad_->Memory(SimMemory::kData);
    const Json::Value document = Document(pad);
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        const QDBusMessage reply = CallDevice(pad, QStringLiteral("SetLighting"), {QVariant::fromValue(c.changes)});
        EXPECT_EQ(reply.errorName(), QLatin1String(kBusErrorInvalidArgument)) << reply.errorMessage().toStdString();
        EXPECT_FALSE(reply.errorMessage().isEmpty());
    }
    EXPECT_EQ(pad.GetLightState(), expected);
    EXPECT_EQ(Document(pad), document);
    EXPECT_EQ(pad_->Memory(SimMemory::kData), memory);
}

// While the window captures a key or records a macro, every device call answers Busy and writes
// nothing; once that ends, calls work again.
TEST_F(ProgramBusTest, DeviceCallsAreBusyWhileAMacroIsRecordedOrAKeyCaptured) {
    COrvaneUSBDevice& pad = Connect(pad_, kPadRow);
    struct Case {
        const char* what;
        std::function<bool()> begin;
        std::function<void()> end;
    };
    const Case cases[] = {
        {"a key captured",
         [&] {
             // The message with 1 installs the keyboard hook and the same message with 0 removes
             // it; begin reports whether the hook is in place.
             wnd_->HandleMessage(kMsgHookControl, 1, 0);
             return wnd_->Hook().Installed();
         },
         [&] { wnd_->HandleMessage(kMsgHookControl, 0, 0); }},
        {"a macro recorded", [&] { return wnd_->MacroHost().BeginCapture(0) && wnd_->MacroHost().Recording(); },
         [&] { wnd_->MacroHost().EndRecording(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> memory = pad_->Memory(SimMemory::kData);
        ASSERT_TRUE(c.begin());
        // Each method is given valid arguments, so the Busy answer comes from the capture and not
        // from a refusal of the arguments.
        for (const char* method : {"SelectProfile", "ReadSettings", "SetLighting"}) {
            QVariantList args;
            if (std::string(method) == "SelectProfile") args = {QStringLiteral("Profile1")};
            if (std::string(method) == "SetLighting")
                args = {QVariant::fromValue(QVariantMap{{QStringLiteral("brightness"), 1}})};
            const QDBusMessage busy = CallDevice(pad, QString::fromLatin1(method), args);
            EXPECT_EQ(busy.errorName(), QLatin1String(kBusErrorBusy)) << method;
        }
        EXPECT_EQ(pad_->Memory(SimMemory::kData), memory);
        c.end();
        // After the capture ends, the full three-line selection goes through again.
        EXPECT_EQ(LinesOf(CallDevice(pad, QStringLiteral("SelectProfile"), {QStringLiteral("Profile1")})).size(), 3);
    }
}

TEST_F(ProgramBusTest, OnlyCallersOfOurOwnUserAreTaken) {
    // Builds a message whose service field is the given sender, as a received call would carry it.
    const auto from = [](const QString& sender) {
        return QDBusMessage::createMethodCall(sender, QString::fromLatin1(CProgramBus::kPath), kProgramInterface,
                                              QStringLiteral("Devices"));
    };
    // A message's service is its sender once it has come in; the daemon tells that sender's uid.
    EXPECT_TRUE(CallerIsOurUser(QDBusConnection::sessionBus(), from(client_->baseService())));
    // A sender the daemon does not know is nobody's.
    EXPECT_FALSE(CallerIsOurUser(QDBusConnection::sessionBus(), from(QStringLiteral(":1.99999"))));
    // A connection that was never opened cannot ask the daemon, so no caller counts as ours.
    EXPECT_FALSE(CallerIsOurUser(QDBusConnection(QStringLiteral("not connected")), from(client_->baseService())));
}

TEST_F(ProgramBusTest, ADeviceThatDoesNotAnswerFailsWithinOneTimeOutAndTheWindowGoesOn) {
    COrvaneUSBDevice& pad = Connect(pad_, kPadRow);
    // The pad stops answering every packet, so each command can only time out.
    pad_->Faults().Arm({.kind = sim::FaultKind::kNoReply, .times = sim::kEveryPacket});
    // The read runs off the UI thread: the window's timers go on meanwhile.
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(20);
    QElapsedTimer clock;
    clock.start();
    const QDBusMessage read = CallDevice(pad, QStringLiteral("ReadSettings"));
    const qint64 readMs = clock.elapsed();
    EXPECT_EQ(read.errorName(), QLatin1String(kBusErrorFailed));
    EXPECT_TRUE(read.errorMessage().startsWith(QStringLiteral("mousepad: CMD_"))) << read.errorMessage().toStdString();
    // A single command timeout plus 1500 ms of slack; the read gives up after the first command
    // that gets no answer.
    EXPECT_LT(readMs, kCommandTimeoutMs + 1500);
    // At least half the ticks that fit into the wait; a read of 1000 ms allows 50 ticks, so at
    // least 25 are needed.
    EXPECT_GE(ticks, static_cast<int>(readMs / 20 / 2));
    // The channel is marked: a write fails at once, naming its command.
    clock.restart();
    // The channel is marked after the failed read, so this write fails at once instead of waiting
    // a second timeout, and its message still names a command.
    const QDBusMessage select = CallDevice(pad, QStringLiteral("SelectProfile"), {QStringLiteral("Profile1")});
    EXPECT_EQ(select.errorName(), QLatin1String(kBusErrorFailed));
    EXPECT_TRUE(select.errorMessage().contains(QStringLiteral("CMD_"))) << select.errorMessage().toStdString();
    EXPECT_LT(clock.elapsed(), kCommandTimeoutMs + 1500);
}

TEST_F(ProgramBusTest, AFloodIsBoundedPerDeviceAndTheRestCompleteInOrder) {
    COrvaneUSBDevice& pad = Connect(pad_, kPadRow);
    COrvaneUSBDevice& keyboard = Connect(keyboard_, kKeyboardRow);
    // Slow replies keep the first read running while the flood arrives.
    pad_->Faults().Arm({.kind = sim::FaultKind::kLateReply, .times = sim::kEveryPacket, .delayMs = 40});
    std::vector<QDBusPendingCall> calls;
    // All 50 are sent before any reply is awaited, so they reach the program as a single burst.
    for (int i = 0; i < 50; ++i) calls.push_back(Send(ObjectPath(pad), kDeviceInterface, QStringLiteral("ReadSettings")));
    std::vector<int> order;
    std::vector<std::unique_ptr<QDBusPendingCallWatcher>> watchers;
    for (int i = 0; i < 50; ++i) {
        // A watcher for each call records the index as it finishes, giving the completion order.
        watchers.push_back(std::make_unique<QDBusPendingCallWatcher>(calls[static_cast<std::size_t>(i)]));
        QObject::connect(watchers.back().get(), &QDBusPendingCallWatcher::finished, [&order, i] { order.push_back(i); });
    }
    // Another device is not held up by this one's queue.
    EXPECT_EQ(CallDevice(keyboard, QStringLiteral("ReadSettings")).type(), QDBusMessage::ReplyMessage);
    ASSERT_TRUE(test::WaitUntil([&] { return order.size() == 50; }, 30000));
    std::vector<int> done;
    int busy = 0;
    for (int i = 0; i < 50; ++i) {
        const QDBusMessage reply = calls[static_cast<std::size_t>(i)].reply();
        if (reply.type() == QDBusMessage::ReplyMessage) {
            done.push_back(i);
        } else {
            EXPECT_EQ(reply.errorName(), QLatin1String(kBusErrorBusy)) << i;
            ++busy;
        }
    }
    // The first eight calls, in arrival order, run; the other 42 are refused with Busy, 8 + 42 =
    // 50.
    EXPECT_EQ(done, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(busy, 42);
    // Those that ran finished in the order they came.
    std::vector<int> finished;
    // Busy replies come back early, so only the indices that ran are kept to check their
    // completion order.
    for (int i : order)
        if (i < 8) finished.push_back(i);
    EXPECT_EQ(finished, done);
}

TEST_F(ProgramBusTest, AReplugGivesRemovedThenAddedUnderANewPath) {
    COrvaneUSBDevice& pad = Connect(pad_, kPadRow);
    const QString first = ObjectPath(pad);
    bus_->Unplug(pad_);
    // The bus object goes away when the device does; WaitUntil covers the asynchronous unplug.
    ASSERT_TRUE(test::WaitUntil([&] { return program_->ObjectOf(&pad) == nullptr; }, kWaitMs));
    // The path of a device that went answers, with UnknownDevice.
    EXPECT_EQ(Call(first, kDeviceInterface, QStringLiteral("Profiles")).errorName(),
              QLatin1String(kBusErrorUnknownDevice));
    Connect(pad_, kPadRow);
    const QString second = ObjectPath(pad);
    EXPECT_NE(second, first);
    // Entry 0 is the first DeviceAdded; after it come the removal of the old path and the addition
    // of the new one.
    ASSERT_TRUE(test::WaitUntil([&] { return log_.entries.size() >= 3; }, kWaitMs));
    EXPECT_EQ(log_.entries[1].name, QStringLiteral("DeviceRemoved"));
    EXPECT_EQ(log_.entries[1].path, first);
    EXPECT_EQ(log_.entries[1].kind, QStringLiteral("mousepad"));
    EXPECT_EQ(log_.entries[2].name, QStringLiteral("DeviceAdded"));
    EXPECT_EQ(log_.entries[2].path, second);
    // Even with the device back, the old path keeps answering UnknownDevice; only the new path
    // reaches it.
    EXPECT_EQ(Call(first, kDeviceInterface, QStringLiteral("Profiles")).errorName(),
              QLatin1String(kBusErrorUnknownDevice));
    EXPECT_EQ(LinesOf(Call(second, kDeviceInterface, QStringLiteral("Profiles"))), QStringList{QStringLiteral("Profile1")});
}

}  // namespace
}  // namespace r88
