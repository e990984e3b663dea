/*
 * Puts one device on the session bus: properties are read straight from the device, while each
 * changing call is checked by Admit (caller's user, device still open), then its arguments, then
 * queued on queue_ so the device's calls run one at a time. Queued work replies later and
 * re-checks Unavailable, because the device may go, or a macro recording or key capture may begin,
 * while it waits. ReadSettings alone reads on reader_, a worker thread, and posts done back. After
 * Detach the object treats the device as gone.
 */
#include "app/device_bus_object.h"

#include <QDBusConnection>
#include <QMetaObject>
#include <sstream>

#include "app/bus_caller.h"
#include "app/device_display_name.h"
#include "app/device_hook.h"
#include "app/macro_recording_host.h"
#include "app/main_wnd.h"
#include "app/page_apply_facts.h"
#include "cli/ctl.h"
#include "cli/ctl_report.h"
#include "cli/profile_document_file.h"
#include "device/device_tables.h"
#include "device/qt/orvane_usb_device.h"
#include "lighting/light_change.h"
#include "lighting/qt/light_panel_changes.h"
#include "macro/macro_store.h"
#include "platform/json_file.h"
#include "platform/program_bus_names.h"
#include "profile/qt/device_profile_ui.h"
#include "ui/primary_screen.h"

namespace r88 {

namespace {

// Converts by byte length, so the whole string is taken without relying on a terminating NUL.
QString FromStd(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QStringList Lines(const std::string& text) {
    QStringList lines = FromStd(text).split(QLatin1Char('\n'));
    while (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    return lines;
}

// The sentence r88ctl prints after "r88ctl: " (its first reason).
QString Sentence(const std::string& err) {
    // value(0) yields an empty string when err is empty, so the sentence is then empty too.
    QString line = Lines(err).value(0);
    const QLatin1String prefix("r88ctl: ");
    if (line.startsWith(prefix)) line.remove(0, prefix.size());
    return line;
}

// The change a SetLighting map asks for: "" when every key is known and of
// its type, else why not. Ranges are the device kind's to judge.
QString LightChangeFromBus(const QVariantMap& changes, LightChange& change) {
    // The first bad key ends the check, leaving change partly filled; callers use change only when
    // the result is empty.
    if (changes.isEmpty()) return QStringLiteral("no lighting change given");
    for (auto it = changes.cbegin(); it != changes.cend(); ++it) {
        const QString& key = it.key();
        const QVariant& value = it.value();
        if (key == QLatin1String("colour")) {
            // colour must arrive as D-Bus type u; an int or string is refused, not converted.
            if (value.typeId() != QMetaType::UInt) return QStringLiteral("colour must be an unsigned 32-bit integer (u)");
            change.colour = value.toUInt();
            continue;
        }
        // Picks which optional field of change the key fills; any other key leaves field null.
        std::optional<int>* field = key == QLatin1String("effect")        ? &change.effect
                                    : key == QLatin1String("brightness")  ? &change.brightness
                                    : key == QLatin1String("speed")       ? &change.speed
                                    : key == QLatin1String("direction")   ? &change.direction
                                    : key == QLatin1String("multicolour") ? &change.multicolour
                                                                          : nullptr;
        // Only the first 64 characters of the key go into the reply, so a long unknown key cannot
        // make a long error.
        if (field == nullptr) return QStringLiteral("unknown lighting key %1").arg(key.left(64));
        if (value.typeId() != QMetaType::Int) return QStringLiteral("%1 must be a 32-bit integer (i)").arg(key);
        *field = value.toInt();
    }
    return {};
}

// A queued call whose device went before it ran.
void ReplyDeviceWent(QDBusConnection& bus, const QDBusMessage& call) {
    // Serves as the queue's dropped callback, which runs from the queue's destructor for each call
    // still waiting.
    bus.send(call.createErrorReply(QLatin1String(kBusErrorUnknownDevice),
                                   QStringLiteral("the device went before the call ran")));
}

// A call beyond what a device may hold waiting.
void ReplyBusy(QDBusConnection& bus, const QDBusMessage& call) {
    bus.send(call.createErrorReply(QLatin1String(kBusErrorBusy),
                                   QStringLiteral("too many calls are waiting for this device")));
}

// Measured in UTF-8 bytes, so text of non-ASCII characters reaches the limit with fewer characters
// than bytes.
bool TooLong(const QString& text) { return text.toUtf8().size() > kBusMaxStringBytes; }

}  // namespace

CDeviceBusObject::CDeviceBusObject(CMainWnd& wnd, COrvaneUSBDevice& device, QString objectPath, QObject* parent)
    : QObject(parent),
      wnd_(wnd),
      device_(&device),
      objectPath_(std::move(objectPath)),
      kind_(QString::fromLatin1(DeviceKindName(device.GetType()))),
      name_(FromStd(DeviceEnglishName(device.GetDeviceName()))) {
    // Seeds the last id so a documentPathsSet for the profile already shown emits no
    // ProfileChanged.
    if (CDeviceProfileUI* bar = device.ProfileBar()) lastProfileId_ = bar->GetCurrentProfileId();
    // Queued: the list has settled on its current profile by then (a load
    // that failed has put the previous one back).
    connect(&device, &COrvaneUSBDevice::documentPathsSet, this, &CDeviceBusObject::NoteCurrentProfile,
            Qt::QueuedConnection);
}

CDeviceBusObject::~CDeviceBusObject() {
    // Waits for a read still running, so the worker ends before the object it captured.
    if (reader_.joinable()) reader_.join();
}

void CDeviceBusObject::Detach() {
    // With device_ null, Admit and Unavailable answer UnknownDevice, and NoteCurrentProfile no
    // longer fires.
    if (device_) disconnect(device_, nullptr, this, nullptr);
    device_ = nullptr;
}

QString CDeviceBusObject::Kind() const { return kind_; }

QString CDeviceBusObject::Name() const { return name_; }

QString CDeviceBusObject::Path() const {
    // Empty when the device is gone or its command channel is closed.
    if (!device_ || !device_->IsCommandOpen()) return {};
    return FromStd(device_->CommandChannel().Hid().Path());
}

QString CDeviceBusObject::Firmware() const {
    if (!device_ || !device_->IsCommandOpen()) return {};
    const unsigned version = device_->CommandChannel().Hid().Attributes().versionNumber;
    // A zero release number is treated as unknown and gives an empty string.
    if (version == 0) return {};
    // The USB device release number, binary-coded decimal: 0x0102 is 1.02.
    return QStringLiteral("%1.%2").arg(version >> 8, 0, 16).arg(version & 0xFF, 2, 16, QLatin1Char('0'));
}

void CDeviceBusObject::NoteCurrentProfile() {
    if (!device_) return;
    CDeviceProfileUI* bar = device_->ProfileBar();
    if (bar == nullptr) return;
    const std::string id = bar->GetCurrentProfileId();
    // Emits only when the id changed, so repeated documentPathsSet for the same profile stay
    // silent.
    if (id == lastProfileId_) return;
    lastProfileId_ = id;
    emit ProfileChanged(FromStd(bar->List().GetCurrentName()));
}

bool CDeviceBusObject::Admit() {
    // Checked first, so a caller of another user learns nothing about the device.
    if (!CallerIsOurUser(connection(), message())) {
        sendErrorReply(QLatin1String(kBusErrorAccessDenied), QStringLiteral("calls are taken from this user only"));
        return false;
    }
    if (!device_ || !device_->IsCommandOpen()) {
        sendErrorReply(QLatin1String(kBusErrorUnknownDevice), QStringLiteral("the device is no longer connected"));
        return false;
    }
    return true;
}

bool CDeviceBusObject::Unavailable(Answer& answer) {
    if (!device_ || !device_->IsCommandOpen()) {
        answer.error = kBusErrorUnknownDevice;
        answer.message = QStringLiteral("the device is no longer connected");
        return true;
    }
    // A queued call is refused as Busy while a macro is recorded or a key captured, judged when it
    // runs rather than when it was made.
    if (wnd_.MacroHost().Recording() || wnd_.Hook().Installed()) {
        answer.error = kBusErrorBusy;
        answer.message = QStringLiteral("a macro is being recorded or a key captured; try again after it");
        return true;
    }
    return false;
}

void CDeviceBusObject::Queue(std::function<Answer()> work) {
    // The slot returns at once; call and bus are copied now because the reply is sent after this
    // slot has returned.
    setDelayedReply(true);
    const QDBusMessage call = message();
    QDBusConnection bus = connection();
    const bool queued = queue_.Enqueue(
        [this, call, bus, work = std::move(work)](const CBusCallQueue::Done& done) mutable {
            Answer answer;
            // The device is checked again when the call finally runs; a refused answer skips the
            // work.
            if (!Unavailable(answer)) answer = work();
            bus.send(answer.error != nullptr ? call.createErrorReply(QLatin1String(answer.error), answer.message)
                                             : call.createReply(QVariant(answer.lines)));
            // done is called at once, so the next queued call starts on a later event-loop turn.
            done();
        },
        [call, bus]() mutable { ReplyDeviceWent(bus, call); });
    // When the queue is full the caller gets Busy at once instead of waiting.
    if (!queued) ReplyBusy(bus, call);
}

QStringList CDeviceBusObject::LinesWithDevice(const std::string& out) const {
    std::ostringstream text;
    // Every reply starts with the device line r88ctl prints, followed by the call's own output.
    PrintDeviceLine(Kind().toStdString(), Path().toStdString(), text);
    text << out;
    return Lines(text.str());
}

CDeviceBusObject::Answer CDeviceBusObject::FailedFromChannel(const std::string& err) const {
    Answer answer;
    answer.error = kBusErrorFailed;
    // Only the first reason r88ctl wrote goes into the error, without its "r88ctl: " prefix.
    answer.message = Sentence(err);
    return answer;
}

QStringList CDeviceBusObject::Profiles(QString& current) {
    if (!Admit()) return {};
    QStringList names;
    CDeviceProfileUI* bar = device_->ProfileBar();
    // A device without a profile bar answers an empty list and leaves current untouched.
    if (bar == nullptr) return names;
    for (const std::string& name : bar->List().Names()) names << FromStd(name);
    current = FromStd(bar->List().GetCurrentName());
    return names;
}

QStringList CDeviceBusObject::SelectProfile(const QString& name) {
    if (!Admit()) return {};
    if (TooLong(name)) {
        sendErrorReply(QLatin1String(kBusErrorInvalidArgument), QStringLiteral("the profile name is too long"));
        return {};
    }
    // The name is looked up only when the call runs, so a profile removed while it waited gives
    // UnknownProfile.
    Queue([this, wanted = name.toStdString()] {
        Answer answer;
        CDeviceProfileUI* bar = device_->ProfileBar();
        const int index = bar != nullptr ? bar->List().IndexOfName(wanted) : -1;
        if (index < 0) {
            answer.error = kBusErrorUnknownProfile;
            answer.message = QStringLiteral("%1: no profile called \"%2\"").arg(Kind(), FromStd(wanted));
            return answer;
        }
        CHidCommandChannel& channel = device_->CommandChannel();
        // Cleared so that CommandOutcome below judges only the commands sent by this call.
        channel.ClearFirstFailure();
        // As the user's choice in the drop-down: the window runs the selection flow.
        bar->Select(index, true);
        // A failed load leaves another profile current, which is how failure is seen here.
        if (bar->List().GetCurrentIndex() != index) {
            answer.error = kBusErrorFailed;
            answer.message = QStringLiteral("%1: the profile %2 could not be loaded").arg(Kind(), FromStd(wanted));
            return answer;
        }
        std::ostringstream err;
        if (CommandOutcome(channel, Kind().toStdString(), err) != 0) return FailedFromChannel(err.str());
        // As r88ctl prints it: the profile, then what the write put on the device.
        std::ostringstream out;
        out << "profile: " << bar->List().GetCurrentName() << '\n';
        PrintApplyFacts(PageApplyFacts(*device_), out);
        answer.lines = LinesWithDevice(out.str());
        return answer;
    });
    return {};
}

QStringList CDeviceBusObject::ApplyProfile(const QString& file) {
    if (!Admit()) return {};
    if (TooLong(file)) {
        sendErrorReply(QLatin1String(kBusErrorInvalidArgument), QStringLiteral("the file name is too long"));
        return {};
    }
    // The file is read and checked before queuing, so a bad file is refused at once; a mouse
    // receiver reads documents as kDeviceMouse.
    ProfileDocumentRead read = ReadProfileDocumentFile(file.toStdString(), device_->GetType() == kDeviceMouseReceiver
                                                                               ? kDeviceMouse
                                                                               : device_->GetType());
    if (read.result != ProfileDocumentRead::kOk) {
        // NotAFile when the read reports kNotAFile, Refused for every other failed read.
        sendErrorReply(QLatin1String(read.result == ProfileDocumentRead::kNotAFile ? kBusErrorNotAFile
                                                                                    : kBusErrorRefused),
                       FromStd(read.problem));
        return {};
    }
    Queue([this, document = std::move(read.document)]() mutable {
        Answer answer;
        CDeviceProfileUI* bar = device_->ProfileBar();
        CHidCommandChannel& channel = device_->CommandChannel();
        channel.ClearFirstFailure();
        // A missing bar and a replacement that was not done both answer Failed before any channel
        // check.
        if (bar == nullptr || !bar->ReplaceCurrentProfile(std::move(document)).done) {
            answer.error = kBusErrorFailed;
            answer.message = QStringLiteral("%1: the profile could not be saved or loaded").arg(Kind());
            return answer;
        }
        std::ostringstream err;
        if (CommandOutcome(channel, Kind().toStdString(), err) != 0) return FailedFromChannel(err.str());
        std::ostringstream out;
        PrintApplyFacts(PageApplyFacts(*device_), out);
        answer.lines = LinesWithDevice(out.str());
        return answer;
    });
    return {};
}

QStringList CDeviceBusObject::WriteMacros() {
    if (!Admit()) return {};
    const QString kind = Kind();
    // Only keyboards and mice keep macros; any other kind is refused before queuing.
    if (kind != QLatin1String("keyboard") && kind != QLatin1String("mouse")) {
        sendErrorReply(QLatin1String(kBusErrorNotSupported), QStringLiteral("%1: keeps no macros").arg(kind));
        return {};
    }
    Queue([this, kind] {
        CHidCommandChannel& channel = device_->CommandChannel();
        channel.ClearFirstFailure();
        const int result = device_->WriteMacros();
        MacroWriteFacts facts;
        facts.device = kind.toStdString();
        // The count comes from the macro list stored in the device's data folder, read after the
        // write.
        facts.macroCount = CMacroStore(DeviceDataFolder(device_->GetDeviceName())).LoadMacroList().size();
        facts.imageBytes = PageMacroImageBytes(*device_, &facts.capacity);
        facts.result = result;
        std::ostringstream out;
        std::ostringstream err;
        // ReportMacroWrite judges the write from the facts and the channel; a nonzero result
        // becomes Failed with its first reason.
        if (ReportMacroWrite(facts, channel, out, err) != 0) return FailedFromChannel(err.str());
        Answer answer;
        answer.lines = LinesWithDevice(out.str());
        return answer;
    });
    return {};
}

QString CDeviceBusObject::ReadSettings() {
    if (!Admit()) return {};
    // Unlike Queue, the reply is sent from the worker thread and done is posted back, so the next
    // call waits until the read ends.
    setDelayedReply(true);
    const QDBusMessage call = message();
    QDBusConnection bus = connection();
    const bool queued = queue_.Enqueue(
        [this, call, bus](const CBusCallQueue::Done& done) mutable {
            Answer refused;
            if (Unavailable(refused)) {
                bus.send(call.createErrorReply(QLatin1String(refused.error), refused.message));
                done();
                return;
            }
            // An earlier reader has already replied; joining here ends that thread before reader_
            // is assigned, since assigning over a joinable std::thread terminates the process.
            if (reader_.joinable()) reader_.join();
            // The device's channel is safe to use from any thread; the window
            // goes on while the device answers.
            CHidCommandChannel* channel = &device_->CommandChannel();
            reader_ = std::thread([this, call, bus, channel, kind = Kind().toStdString(), done]() mutable {
                std::ostringstream out;
                std::ostringstream err;
                const int code = ReadSettingsOnChannel(*channel, kind, out, err);
                bus.send(code == 0 ? call.createReply(FromStd(out.str()))
                                   : call.createErrorReply(QLatin1String(kBusErrorFailed), Sentence(err.str())));
                // done is posted to this object's thread, so the queue resumes on the UI thread as
                // CBusCallQueue expects.
                QMetaObject::invokeMethod(this, [done] { done(); }, Qt::QueuedConnection);
            });
        },
        [call, bus]() mutable { ReplyDeviceWent(bus, call); });
    if (!queued) ReplyBusy(bus, call);
    return {};
}

QStringList CDeviceBusObject::SetLighting(const QVariantMap& changes) {
    if (!Admit()) return {};
    LightChange change;
    QString refused = LightChangeFromBus(changes, change);
    // Types are checked first; only a well-typed change is judged against the device kind and the
    // effects it offers.
    if (refused.isEmpty()) {
        const std::string problem =
            LightChangeProblem(change, device_->GetType(), OfferedLightEffects(device_->LightPresets()));
        if (!problem.empty()) refused = Kind() + QStringLiteral(": ") + FromStd(problem);
    }
    if (!refused.isEmpty()) {
        sendErrorReply(QLatin1String(kBusErrorInvalidArgument), refused);
        return {};
    }
    Queue([this, change] {
        CHidCommandChannel& channel = device_->CommandChannel();
        channel.ClearFirstFailure();
        // Applied as the lighting panel would, starting from the current light state so values not
        // given keep what they were.
        SetLightStateAsPanel(*device_, ApplyLightChange(device_->GetLightState(), change), ui::PrimaryScreenSize());
        std::ostringstream err;
        if (CommandOutcome(channel, Kind().toStdString(), err) != 0) return FailedFromChannel(err.str());
        // As r88ctl prints it: what the profile now holds, then the settings block written.
        std::ostringstream out;
        out << LightSummaryLine(device_->GetLightState()) << '\n';
        // The settings block shown is the one PageApplyFacts reports after the change was applied.
        out << "settings: " << HexBytes(PageApplyFacts(*device_).settings) << '\n';
        Answer answer;
        answer.lines = LinesWithDevice(out.str());
        return answer;
    });
    return {};
}

}  // namespace r88
