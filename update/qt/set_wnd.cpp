/*
 * Runs the settings window and its update page. It fills the language box, the autostart switch
 * and the last check date, lists one row per target and asks the service about each row on a
 * worker thread. It then downloads the rows the user ticks and confirms, one at a time, on a
 * second worker. Workers touch no widget: results come back through queued calls, and progress
 * comes back through messages posted to OwnerSink with the codes OnProgress reads. rows_,
 * rowControls_ and rowNotes_ grow together and share one index, and targets and owner must be set
 * before Build.
 */
#include "update/qt/set_wnd.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTextDocument>
#include <QVBoxLayout>
#include <QWindow>

#include <unistd.h>

#include "platform/autostart.h"
#include "platform/session_kind.h"
#include "platform/trace.h"
#include "profile/qt/focus_rules_panel.h"
#include "profile/text_case.h"
#include "ui/controls/update_info_list_item_ui.h"
#include "ui/dialogs.h"
#include "ui/dpi.h"
#include "ui/find_control.h"
#include "ui/font_set.h"
#include "ui/language_config.h"
#include "ui/language_settings.h"
#include "ui/message_bridge.h"
#include "ui/msg_wnd.h"
#include "ui/skin_loader.h"
#include "ui/skin_resources.h"
#include "ui/texts.h"
#include "ui/window_caption.h"
#include "update/package_opener.h"
#include "update/update_download.h"
#include "update/update_query.h"
#include "update/update_time_config.h"

namespace r88 {

namespace {
const QString kRowLayout = QStringLiteral("XML/CustomControlXML/device_Update_list_item.ui");
const QString kList = QStringLiteral("device_update_list_info");
const QString kTabs = QStringLiteral("get_update_tab_layout");
const QString kUpdateButton = QStringLiteral("update_fw_and_ap");
const QString kTick = QStringLiteral("check_name_select");
// These are text ids rather than texts, so a language change can show them again.
constexpr char kFirmwareDownloadedText[] = "FirmwareDownloadedText";
constexpr char kPackageHandedOverText[] = "PackageHandedOverText";
constexpr char kPackageNotOpenedText[] = "PackageNotOpenedText";
constexpr char kUpdateServiceUnreachableText[] = "UpdateServiceUnreachableText";
constexpr char kUpdateSomeUncheckedText[] = "UpdateSomeUncheckedText";
constexpr char kHaveUpdateSomeUncheckedText[] = "HaveUpdateSomeUncheckedText";
constexpr char kUpdateServerNotSetText[] = "UpdateServerNotSetText";
constexpr char kUpdateUrlNotHttpsText[] = "UpdateUrlNotHttpsText";
constexpr char kDownloadCancelledText[] = "DownloadCancelledText";
constexpr char kUpdateCloseAskText[] = "UpdateCloseAskText";
const QString kCancelButton = QStringLiteral("update_cancel_btn");

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// kUnknown and kUpdated count as well, so a window holding such a row also asks before closing.
bool InUpdate(int status) {
    return status == update_status::kUnknown || status == update_status::kQueued ||
           status == update_status::kUpdating || status == update_status::kUpdated ||
           status == update_status::kUpdatingToo;
}

// Rows the user may tick for a download.
bool Tickable(int status) {
    // kFailed is included so that a failed download can be ticked and tried again.
    return status == update_status::kAvailable || status == update_status::kAvailableToo ||
           status == update_status::kFailed;
}

// Texts that came from the service or the disk: never read as markup.
void ShowLiteral(QLabel* label, const QString& text) {
    // Plain text makes a value such as "<b>x" show its angle brackets instead of turning bold.
    if (label == nullptr) return;
    label->setTextFormat(Qt::PlainText);
    ui::SetPlainText(label, text);
}

// A language without the text shows its id, which has no place for the path.
QString WithArg(const QString& text, const QString& arg) {
    // With "Saved to %1" and "/tmp/a" this gives "Saved to /tmp/a". A text without %1, or an empty
    // arg, comes back unchanged.
    return arg.isEmpty() || !text.contains(QLatin1String("%1")) ? text : text.arg(arg);
}

// Statuses outside these five give an empty id, and ShowStatusText leaves the shown text as it was
// when the id is empty.
QString StatusTextIdOf(int status) {
    switch (status) {
        case set_status::kChecking:
            return QStringLiteral("GetUpdateInfoText");
        case set_status::kHaveUpdate:
            return QStringLiteral("HaveUpdateInfoText");
        case set_status::kNoInformation:
            return QStringLiteral("NoUpdateInfoText");
        case set_status::kUpdating:
            return QStringLiteral("ISUpdateINGText");
        case set_status::kLatest:
            return QStringLiteral("UpdateIsLastText");
        default:
            return {};
    }
}
}  // namespace

// A frameless tool dialog whose bridge hands each message it takes to HandleMessage.
CSetWnd::CSetWnd(QWidget* owner) : QDialog(owner, Qt::Tool | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("SetWnd"));
    ui::SetTextId(this, QStringLiteral("set_title"));  // the window list shows its name
    bridge_ = std::make_unique<ui::CMessageBridge>(
        [this](unsigned msg, uintptr_t w, intptr_t l) { return HandleMessage(msg, w, l); }, this);
}

// The client and the downloader are cancelled before the workers are joined, the same step each
// worker's stop callback takes. This lets a request in progress end so that StopAndWait can
// return.
CSetWnd::~CSetWnd() {
    bridge_->Close();
    if (client_) client_->Cancel();
    if (downloader_) downloader_->Cancel();
    checkWorker_.StopAndWait();
    downloadWorker_.StopAndWait();
}

// Targets with version 0 are dropped. StartCheck adds rows in this order, so a row index doubles
// as an index into targets_.
void CSetWnd::SetTargets(std::vector<UpdateTarget> targets) {
    targets_.clear();
    for (UpdateTarget& t : targets)
        if (t.currentVersion != 0) targets_.push_back(std::move(t));
}

void CSetWnd::SetOwner(IMessageSink* owner, int languageIndex) {
    owner_ = owner;
    language_ = languageIndex;
}

void CSetWnd::SetDpi(int dpi) {
    dpi_ = ui::CToolkitDpi::Checked(dpi, "SET_WND DPI SET ERROR");
}

IMessageSink& CSetWnd::Messages() {
    return *bridge_;
}

// Without an owner, messages go to this window's own bridge, so progress still reaches
// HandleMessage.
IMessageSink& CSetWnd::OwnerSink() {
    return owner_ != nullptr ? *owner_ : *bridge_;
}

// Returns false when the XML_SET layout does not load, which leaves the window empty. The style,
// caption filter and fonts act on the loaded content, so they follow it. The window-init notice
// comes last because it runs OnInit, which starts the update check.
bool CSetWnd::Build() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ui::CSkinLoader loader;
    content_ = loader.LoadLayout(QStringLiteral("XML_SET"), this);
    if (content_ == nullptr) {
        TraceF("%s", loader.Error().toUtf8().constData());
        return false;
    }
    layout->addWidget(content_);
    const QString style = ui::CSkinResources::Instance().StyleSheet();
    if (!style.isEmpty()) setStyleSheet(style);
    new ui::CNotifyDispatcher(this, this);
    ui::CWindowCaption::Install(this);
    ui::CFontSet::Instance().ApplyTo(this);
    resize(kSize);
    ui::CNotifyDispatcher::For(this)->Send(ui::event::kWindowInit, this);
    return true;
}

void CSetWnd::OnInit() {
    if (auto* combo = ui::FindControl<QComboBox>(this, QStringLiteral("Language_combox_info"))) {
        // Filling the box with its signals blocked keeps it from reporting a language change to
        // the owner. An index out of range leaves the first entry selected.
        const QSignalBlocker block(combo);
        combo->clear();
        for (const LanguageEntry& e : ReadLanguageConfig(ui::LanguageConfigPath().toStdString()))
            combo->addItem(Q(e.text));
        if (language_ >= 0 && language_ < combo->count()) combo->setCurrentIndex(language_);
    }
    if (auto* launch = ui::FindControl<QAbstractButton>(this, QStringLiteral("device_launch_app"))) {
        const QSignalBlocker block(launch);
        launch->setChecked(AutostartEnabled());
    }
    const std::string datePath = UpdateTimeConfigPath();
    std::string date = ReadLastCheckDate(datePath);
    // On the first run there is no stored date, so today's date is written and shown.
    if (date.empty()) {
        date = TodayText();
        WriteLastCheckDate(datePath, date);
    }
    lastCheckDate_ = Q(date);
    if (auto* tabs = ui::FindControl<QStackedWidget>(this, kTabs)) tabs->setCurrentIndex(0);
    // The panel is made once, and only when rules were handed in, so a second init does not make
    // another.
    if (focusRules_ != nullptr && focusPanel_ == nullptr)
        focusPanel_ = new CFocusRulesPanel(this, *focusRules_, CurrentSessionKind());
    if (focusPanel_ == nullptr) {
        // Nobody keeps rules here: their controls are no use.
        for (const char* name : {focus_panel::kSwitch, focus_panel::kOpenButton})
            if (QWidget* w = ui::FindControl(this, QString::fromLatin1(name))) w->hide();
    }
    SetUpdateButton(false);
    StartCheck();
}

std::string CSetWnd::DownloadFolder() const {
    // A configured folder is used only when EnsurePrivateFolder succeeds. Otherwise the empty
    // result makes StartNextDownload fail the row with code 3.
    if (service_.downloadFolder.empty()) return PrivateDownloadFolder();
    return EnsurePrivateFolder(service_.downloadFolder) ? service_.downloadFolder : std::string();
}

void CSetWnd::StartCheck() {
    SetWindowStatus(set_status::kChecking);
    for (std::size_t k = 0; k < targets_.size(); ++k) {
        const UpdateTarget& t = targets_[k];
        UpdateInfo row;
        row.name = t.IsApplication() ? kApplicationRowLabel : t.label;
        char text[32];
        // Version 0x0123 with a hex format reads "V0123", and version 5 without one reads "V05".
        std::snprintf(text, sizeof text, t.versionFormat != 0 ? "V%04x" : "V0%d", t.currentVersion);
        row.currentVersionText = text;
        // Every row starts as up to date until its answer comes back.
        row.status = update_status::kUpToDate;
        row.rowIndex = static_cast<int>(k);
        AddRow(row);
    }
    // No service configured, or one we will not take files from: nobody is
    // asked, and the user is told where the address is set.
    notAskedTextId_.clear();
    notAskedTextArg_.clear();
    if (service_.baseUrl.empty()) {
        notAskedTextId_ = QString::fromLatin1(kUpdateServerNotSetText);
        notAskedTextArg_ = ui::SettingsFilePath();
    } else if (!IsSecureServiceUrl(service_.baseUrl)) {
        notAskedTextId_ = QString::fromLatin1(kUpdateUrlNotHttpsText);
    }
    // Each row is marked not checked and the check finishes at once, so SetFinalStatus shows the
    // text chosen above.
    if (!notAskedTextId_.isEmpty()) {
        for (std::size_t k = 0; k < targets_.size(); ++k) {
            UpdateInfo info;
            info.status = update_status::kNotChecked;
            OnQueried(static_cast<int>(k), info, false);
        }
        OnCheckFinished();
        return;
    }
    client_ = std::make_shared<CWebClient>(service_.client);
    // The worker gets copies of the targets, the address and the shared client, so it reads no
    // member of this window. Each answer comes back as a queued call to OnQueried on this window's
    // thread. WaitForStop(0) between queries ends the loop without waiting, and the stop callback
    // cancels the client so that a query in progress ends.
    checkWorker_.Start(
        [this, targets = targets_, base = service_.baseUrl, client = client_](CWorkerThread& self) {
            for (std::size_t k = 0; k < targets.size(); ++k) {
                if (self.WaitForStop(0)) return false;
                UpdateInfo info = QueryUpdate(targets[k], base, *client);
                // A reply naming kNoLinkServer, in any letter case, means the service could not be
                // reached.
                const bool lost = SameNameIgnoringCase(info.name, kNoLinkServer);
                QMetaObject::invokeMethod(
                    this, [this, k, info, lost] { OnQueried(static_cast<int>(k), info, lost); },
                    Qt::QueuedConnection);
            }
            if (self.WaitForStop(0)) return false;
            QMetaObject::invokeMethod(this, [this] { OnCheckFinished(); }, Qt::QueuedConnection);
            return false;
        },
        "update check ended", [client = client_] { client->Cancel(); });
}

// Answers for a row that does not exist are dropped. An empty name, which an unreachable service
// also leads to, means no update: the row shows its own version and reads as up to date. A row
// already not checked keeps that status, with its new version and path emptied. The shown name
// always comes from the target, never from the reply.
void CSetWnd::OnQueried(int index, UpdateInfo info, bool unreachable) {
    if (index < 0 || static_cast<std::size_t>(index) >= targets_.size()) return;
    const UpdateTarget& t = targets_[static_cast<std::size_t>(index)];
    if (unreachable) info.name.clear();
    // Not checked stays not checked: it never reads as up to date.
    if (info.status == update_status::kNotChecked) {
        info.currentVersionText = t.versionFormat != 0 ? CurrentVersionText(t) : t.versionText;
        info.newVersionText.clear();
        info.downloadPath.clear();
    } else if (info.name.empty()) {
        info.currentVersionText = t.versionFormat != 0 ? CurrentVersionText(t) : t.versionText;
        info.newVersionText.clear();
        info.status = update_status::kUpToDate;
    }
    info.name = t.IsApplication() ? kApplicationRowLabel : t.label;
    info.rowIndex = index;
    UpdateRow(info);
}

void CSetWnd::OnCheckFinished() {
    bool any = false;
    // Ticks change with their signals blocked, so OnTickChanged does not run once per row. Only
    // rows with an update end up enabled and ticked.
    for (std::size_t k = 0; k < rows_.size(); ++k) {
        ui::CUpdateInfoListItemUI* row = rowControls_[k];
        QAbstractButton* tick = row ? row->TickBox() : nullptr;
        const int status = rows_[k].status;
        const bool update = status == update_status::kAvailable || status == update_status::kAvailableToo;
        if (tick != nullptr) {
            const QSignalBlocker block(tick);
            // A row with nothing to update cannot be ticked for an update.
            tick->setEnabled(update);
            tick->setChecked(update);
        }
        any = any || update;
    }
    SetUpdateButton(any);
    SetFinalStatus();
}

// Take three rows, one not checked and none pending: the window says some rows were not checked.
// With all three not checked, it shows the reason kept by StartCheck, or else that the service was
// unreachable. A pending row alongside an unchecked one gives the have-update text that mentions
// it. No rows at all read as latest, since someNotChecked is then false.
void CSetWnd::SetFinalStatus() {
    bool pending = false;  // something to download or to install
    int notChecked = 0;
    for (const UpdateInfo& r : rows_) {
        pending = pending || Tickable(r.status) || r.status == update_status::kDownloaded;
        if (r.status == update_status::kNotChecked) ++notChecked;
    }
    const bool someNotChecked = notChecked > 0;
    const bool noneChecked = notChecked == static_cast<int>(rows_.size());
    if (pending) {
        SetWindowStatus(set_status::kHaveUpdate,
                        someNotChecked ? QString::fromLatin1(kHaveUpdateSomeUncheckedText)
                                       : QStringLiteral("HaveUpdateInfoText"),
                        {});
    } else if (someNotChecked && !noneChecked) {
        SetWindowStatus(set_status::kNoInformation, QString::fromLatin1(kUpdateSomeUncheckedText), {});
    } else if (someNotChecked) {
        if (!notAskedTextId_.isEmpty())
            SetWindowStatus(set_status::kNoInformation, notAskedTextId_, notAskedTextArg_);
        else
            SetWindowStatus(set_status::kNoInformation, QString::fromLatin1(kUpdateServiceUnreachableText), {});
    } else {
        SetWindowStatus(set_status::kLatest);
    }
}

void CSetWnd::AddRow(const UpdateInfo& info) {
    // The row is lost when the list has no layout or the row's layout fails to load, and the three
    // row vectors then stay unchanged.
    QWidget* list = ui::FindControl(this, kList);
    if (list == nullptr || list->layout() == nullptr) return;
    ui::CSkinLoader loader;
    auto* row = qobject_cast<ui::CUpdateInfoListItemUI*>(loader.LoadLayout(kRowLayout, list));
    if (row == nullptr) {
        TraceF("%s", loader.Error().toUtf8().constData());
        return;
    }
    auto* box = qobject_cast<QBoxLayout*>(list->layout());
    // With a list that holds only its spacer, count is 1 and the row goes in at 0.
    if (box != nullptr)
        box->insertWidget(box->count() - 1, row);  // before the closing spacer
    else
        list->layout()->addWidget(row);
    if (auto* d = ui::CNotifyDispatcher::For(this)) d->Attach(row);
    ui::CFontSet::Instance().ApplyTo(row);
    rows_.push_back(info);
    rowControls_.push_back(row);
    rowNotes_.emplace_back();
    // The stored index is the row's position, whatever the caller passed, so UpdateRow below finds
    // it.
    rows_.back().rowIndex = static_cast<int>(rows_.size()) - 1;
    UpdateRow(rows_.back());
}

bool CSetWnd::UpdateRow(const UpdateInfo& info) {
    if (info.rowIndex < 0 || static_cast<std::size_t>(info.rowIndex) >= rows_.size()) return false;
    const std::size_t k = static_cast<std::size_t>(info.rowIndex);
    UpdateInfo stored = info;
    if (ui::CUpdateInfoListItemUI* row = rowControls_[k]) {
        row->setFixedHeight(ui::CUpdateInfoListItemUI::kHeight);
        if (QAbstractButton* tick = row->TickBox()) {
            tick->setText(Q(info.name));
            // Rows with nothing to download, and rows already downloaded, cannot be ticked.
            tick->setEnabled(info.status != update_status::kUpToDate &&
                             info.status != update_status::kDownloaded &&
                             info.status != update_status::kNotChecked);
        }
        const bool noNewVersion =
            info.status == update_status::kUpToDate || info.status == update_status::kNotChecked;
        ShowLiteral(row->Part("OldRev"), Q(info.currentVersionText));
        ShowLiteral(row->Part("updateRev"), noNewVersion ? QString() : Q(info.newVersionText));
        row->SetStatus(info.status);
        // A tool tip that looks like markup would be shown as markup.
        row->setToolTip(info.downloadPath.empty()
                            ? QString()
                            : Qt::convertFromPlainText(Q(info.downloadPath), Qt::WhiteSpaceNoWrap));
    }
    // The local file is the download's file name under DownloadFolder, or empty when the path has
    // no file name.
    const std::string file = DownloadFileName(info.downloadPath);
    stored.localFile = file.empty() ? std::string() : DownloadFolder() + file;
    rows_[k] = stored;
    // Each row update, including the first one from AddRow, stores today as the last check date.
    WriteLastCheckDate(UpdateTimeConfigPath(), TodayText());
    return true;
}

ui::CUpdateInfoListItemUI* CSetWnd::RowControl(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= rowControls_.size()) return nullptr;
    return rowControls_[static_cast<std::size_t>(index)];
}

bool CSetWnd::Downloading() const {
    // currentRow_ is -1 except while a download runs or is being set up.
    return currentRow_ >= 0;
}

QString CSetWnd::RowNote(int index) const {
    const ui::CUpdateInfoListItemUI* row = RowControl(index);
    const QLabel* note = row ? row->Part("update_status_note") : nullptr;
    return note ? note->text() : QString();
}

bool CSetWnd::InUpdateState() const {
    for (const UpdateInfo& r : rows_)
        if (InUpdate(r.status)) return true;
    return false;
}

// Uses the status's own text id, with no argument.
void CSetWnd::SetWindowStatus(int status) {
    SetWindowStatus(status, StatusTextIdOf(status), {});
}

void CSetWnd::SetWindowStatus(int status, QString textId, QString arg) {
    // The id and arg are kept so that ShowStatusText can render them again after a language
    // change.
    windowStatus_ = status;
    statusTextId_ = std::move(textId);
    statusTextArg_ = std::move(arg);
    if (QWidget* ring = ui::FindControl(this, QStringLiteral("update_status_ring")))
        ring->setVisible(status == set_status::kChecking);
    if (auto* image = ui::FindControl<QLabel>(this, QStringLiteral("update_status_image"))) {
        image->setVisible(status != set_status::kChecking);
        // By window status, kChecking to kLatest.
        static const char16_t* const kMarks[] = {u"", u"\u2191", u"!", u"\u2193", u"\u2713"};
        // kMarks is indexed by the status value itself, which takes kChecking as 0 and the
        // statuses up to kLatest in order.
        if (status >= set_status::kChecking && status <= set_status::kLatest)
            image->setText(QString::fromUtf16(kMarks[status]));
    }
    ShowStatusText();
    // Reaching latest tells the owner to clear its update badge.
    if (status == set_status::kLatest) OwnerSink().SendMessage(kMsgClearUpdateBadge, 0, 0);
}

void CSetWnd::ShowStatusText() {
    auto* text = ui::FindControl<QLabel>(this, QStringLiteral("Update_Status_text"));
    if (text == nullptr || statusTextId_.isEmpty()) return;
    // Latest appends the last check date to the text, and an arg is filled into the text as plain
    // text. Otherwise the label keeps the id, so a language change resolves it again.
    if (windowStatus_ == set_status::kLatest)
        ShowLiteral(text, ui::TextOf(QStringLiteral("UpdateIsLastText")) + lastCheckDate_);
    else if (!statusTextArg_.isEmpty())
        ShowLiteral(text, WithArg(ui::TextOf(statusTextId_), statusTextArg_));
    else
        ui::SetTextId(text, statusTextId_);
}

void CSetWnd::SetUpdateButton(bool on) {
    if (QWidget* b = ui::FindControl(this, kUpdateButton)) {
        b->setEnabled(on);
        b->setVisible(on);
    }
}

void CSetWnd::Notify(const ui::Notification& n) {
    const QString name = n.SenderName();
    // The focus rules panel sees every notice first and keeps the ones it handles.
    if (focusPanel_ != nullptr && focusPanel_->Notify(n)) return;
    if (n.type == ui::event::kWindowInit) {
        OnInit();
    } else if (n.type == ui::event::kClick) {
        if (name == QLatin1String("closebtn") || name == QLatin1String("laterbtn")) {
            // QWidget::close sends the close event at once, so closeEvent sees userClose_ set and
            // knows the user asked.
            userClose_ = true;
            close();  // the close rules decide
            userClose_ = false;
        } else if (name == QLatin1String("minbtn")) {
            MinimiseAlone();
        } else if (name == kCancelButton) {
            CancelDownloads();
        } else if (name == QLatin1String("maxbtn") || name == QLatin1String("restorebtn")) {
            // One of maxbtn and restorebtn is shown and the other hidden, so the visible button
            // fits the new state.
            const bool max = name == QLatin1String("maxbtn");
            if (max)
                showMaximized();
            else
                showNormal();
            if (QWidget* b = ui::FindControl(this, QStringLiteral("maxbtn"))) b->setVisible(!max);
            if (QWidget* b = ui::FindControl(this, QStringLiteral("restorebtn"))) b->setVisible(max);
        } else if (name == QLatin1String("set_in_update_wnd_btn")) {
            if (QWidget* hint = ui::FindControl(this, QStringLiteral("update_tishi_layout"))) hint->hide();
            resize(kDetailSize);
        } else if (name == kUpdateButton) {
            if (auto* tabs = ui::FindControl<QStackedWidget>(this, kTabs)) tabs->setCurrentIndex(1);
        } else if (name == QLatin1String("update_back_btn")) {
            if (auto* tabs = ui::FindControl<QStackedWidget>(this, kTabs)) tabs->setCurrentIndex(0);
        } else if (name == QLatin1String("update_OK_btn")) {
            OnConfirm();
        }
    } else if (n.type == ui::event::kSelectChanged) {
        if (name == kTick) {
            OnTickChanged();
        } else if (name == QLatin1String("device_launch_app")) {
            auto* launch = qobject_cast<QAbstractButton*>(n.sender);
            if (launch != nullptr && launch->isChecked()) {
                // No program file to name (removed under us): no entry, and the box says so.
                const std::string program = RunningProgramPath();
                // When the entry cannot be made, the box is set back to the real state with
                // signals blocked, so this handler is not entered again.
                if (program.empty() || !EnableAutostart(program)) {
                    const QSignalBlocker block(launch);
                    launch->setChecked(AutostartEnabled());
                }
            } else if (launch != nullptr)
                DisableAutostart();
        }
    } else if (n.type == ui::event::kItemSelect) {
        if (name == QLatin1String("Language_combox_info")) {
            if (auto* combo = qobject_cast<QComboBox*>(n.sender)) {
                // The new index goes to the owner sink as wParam.
                language_ = combo->currentIndex();
                OwnerSink().SendMessage(kMsgLanguageChanged, static_cast<uintptr_t>(language_), 0);
            }
        }
    }
}

void CSetWnd::OnTickChanged() {
    bool any = false;
    for (const auto& row : rowControls_)
        if (row && row->TickBox() && row->TickBox()->isChecked()) any = true;
    // The button stays off while a download runs, even with rows ticked.
    SetUpdateButton(any && !Downloading());
}

void CSetWnd::OnConfirm() {
    bool queued = false;
    // Only available and failed rows are looked at. Ticked ones are queued and locked, and
    // unticked ones stay tickable.
    for (std::size_t k = 0; k < rows_.size(); ++k) {
        UpdateInfo& info = rows_[k];
        // A row that failed may be tried again.
        if (info.status != update_status::kAvailable && info.status != update_status::kAvailableToo &&
            info.status != update_status::kFailed)
            continue;
        ui::CUpdateInfoListItemUI* row = rowControls_[k];
        QAbstractButton* tick = row ? row->TickBox() : nullptr;
        if (tick != nullptr && tick->isChecked()) {
            info.status = update_status::kQueued;
            row->SetStatus(info.status);
            tick->setEnabled(false);  // the queue is fixed once confirmed
            queued = true;
        } else if (tick != nullptr) {
            tick->setEnabled(true);
        }
    }
    if (QWidget* b = ui::FindControl(this, kUpdateButton)) b->setEnabled(false);
    if (queued) SetUpdateButton(false);  // nothing more to confirm until the queue is done
    if (auto* tabs = ui::FindControl<QStackedWidget>(this, kTabs)) tabs->setCurrentIndex(0);
    // With a download already running, the new rows are only marked, and StartNextDownload finds
    // them by kQueued when the current download ends.
    if (queued && !Downloading()) {
        SetWindowStatus(set_status::kUpdating);
        // A download may take long: the main window stays usable meanwhile.
        LetOwnerWork();
        ShowCancelButton(true);
        StartNextDownload();
    }
}

void CSetWnd::StartNextDownload() {
    // Rows are taken in list order, and the first kQueued row becomes current.
    currentRow_ = -1;
    if (cancelling_) {
        // What was queued behind the cancelled download waits for a new confirmation.
        for (std::size_t k = 0; k < rows_.size(); ++k) {
            if (rows_[k].status != update_status::kQueued) continue;
            rows_[k].status = update_status::kAvailable;
            if (ui::CUpdateInfoListItemUI* row = rowControls_[k]) row->SetStatus(rows_[k].status);
        }
        FinishUpdates();
        return;
    }
    for (std::size_t k = 0; k < rows_.size(); ++k) {
        if (rows_[k].status == update_status::kQueued) {
            currentRow_ = static_cast<int>(k);
            break;
        }
    }
    if (currentRow_ < 0) {
        FinishUpdates();
        return;
    }
    UpdateInfo& info = rows_[static_cast<std::size_t>(currentRow_)];
    info.status = update_status::kUpdating;
    if (ui::CUpdateInfoListItemUI* row = rowControls_[static_cast<std::size_t>(currentRow_)]) {
        row->SetStatus(info.status);
        row->SetProgress(0);
    }
    IMessageSink* sink = &OwnerSink();
    DownloadRequest request{info.downloadPath, service_.baseUrl, DownloadFolder(), service_.maxDownloadBytes};
    // With no usable folder, code 3, the file failure code, goes to the sink; through OnProgress
    // it fails the row and moves on.
    if (request.folder.empty()) {
        sink->PostMessage(kMsgUpdateProgress, 3, 0);
        return;
    }
    downloader_ = std::make_shared<CUpdateDownloader>(service_.client);
    const int rowIndex = currentRow_;
    // Only a row whose target is the application is handed to the desktop opener; any other row is
    // only downloaded.
    const bool application = static_cast<std::size_t>(rowIndex) < targets_.size() &&
                             targets_[static_cast<std::size_t>(rowIndex)].IsApplication();
    // Everything the worker needs is captured by value. The downloader is shared with the stop
    // callback that cancels it.
    downloadWorker_.Start(
        [this, request, sink, rowIndex, application, command = service_.openCommand,
         limit = std::chrono::milliseconds(service_.openTimeoutMs),
         downloader = downloader_](CWorkerThread& self) {
            std::string path;
            // Each percent reported by the downloader is posted as code 4.
            DownloadResult result = downloader->Download(
                request, [sink](int percent) { sink->PostMessage(kMsgUpdateProgress, 4, percent); }, path);
            // Cancelled as the last byte came: the user asked for nothing to be kept.
            if (result == DownloadResult::kDone && downloader->Cancelled()) {
                ::unlink(path.c_str());
                result = DownloadResult::kCancelled;
            }
            if (result == DownloadResult::kDone) {
                bool handedOver = false;
                if (application) {
                    // A cancel while the opener runs ends only the wait: the
                    // package is already with the installer or at its place.
                    const OpenResult opened = OpenWithDesktop(command, path, limit, [&self, &downloader] {
                        return self.WaitForStop(0) || downloader->Cancelled();
                    });
                    // A worker stop that is not a cancel means the window is going away, so
                    // nothing more is reported.
                    if (opened == OpenResult::kStopped && !downloader->Cancelled()) return false;
                    handedOver = opened == OpenResult::kHandedOver;
                }
                QMetaObject::invokeMethod(
                    this,
                    [this, rowIndex, handedOver, p = QString::fromStdString(path)] {
                        OnDownloaded(rowIndex, p, handedOver);
                    },
                    Qt::QueuedConnection);
                // Code 1 marks the row downloaded in OnProgress, while OnDownloaded sets its note.
                sink->PostMessage(kMsgUpdateProgress, 1, 0);
            } else if (result == DownloadResult::kCancelled) {
                QMetaObject::invokeMethod(this, [this, rowIndex] { OnDownloadCancelled(rowIndex); },
                                          Qt::QueuedConnection);
            } else {
                // Code 3 stands for a file failure and 2 for any other; both fail the row.
                sink->PostMessage(kMsgUpdateProgress, result == DownloadResult::kFile ? 3 : 2, 0);
            }
            return false;
        },
        "update download ended", [downloader = downloader_] { downloader->Cancel(); });
}

// Records the file and picks the note. Firmware names the downloaded path, and a package handed
// over says so. A package the opener did not take names its folder, so the user can open it there.
// The status itself is set by code 1 in OnProgress.
void CSetWnd::OnDownloaded(int row, QString path, bool handedOver) {
    if (row < 0 || static_cast<std::size_t>(row) >= rows_.size()) return;
    const std::size_t k = static_cast<std::size_t>(row);
    rows_[k].localFile = path.toStdString();
    const bool application = k < targets_.size() && targets_[k].IsApplication();
    // Only the desktop's installer can install; this program never flashes firmware.
    if (!application)
        SetRowNote(k, QString::fromLatin1(kFirmwareDownloadedText), path);
    else if (handedOver)
        SetRowNote(k, QString::fromLatin1(kPackageHandedOverText), {});
    else
        SetRowNote(k, QString::fromLatin1(kPackageNotOpenedText), QFileInfo(path).absolutePath());
}

void CSetWnd::OnDownloadCancelled(int row) {
    // A report for a row that is no longer current is dropped.
    if (row != currentRow_ || row < 0 || static_cast<std::size_t>(row) >= rows_.size()) return;
    const std::size_t k = static_cast<std::size_t>(row);
    rows_[k].status = update_status::kAvailable;
    if (ui::CUpdateInfoListItemUI* control = rowControls_[k]) control->SetStatus(rows_[k].status);
    SetRowNote(k, QString::fromLatin1(kDownloadCancelledText), {});
    OwnerSink().SendMessage(kMsgUpdateRowDone, 0, 0);
    // cancelling_ is still set, so StartNextDownload puts the rest of the queue back to available
    // and finishes.
    StartNextDownload();
}

void CSetWnd::CancelDownloads() {
    // Acts once per run: the button is disabled and the downloader cancelled. The rest happens
    // when the worker reports back.
    if (!Downloading() || cancelling_) return;
    cancelling_ = true;
    if (QWidget* b = ui::FindControl(this, kCancelButton)) b->setEnabled(false);
    if (downloader_) downloader_->Cancel();
}

void CSetWnd::ShowCancelButton(bool on) {
    if (QWidget* b = ui::FindControl(this, kCancelButton)) {
        b->setEnabled(on);
        b->setVisible(on);
    }
}

void CSetWnd::MinimiseAlone() {
    // A minimised modal window would leave the main window locked with
    // nothing to answer; the settings button brings it back.
    LetOwnerWork();
    // Window managers minimise a tool window with the window it belongs to
    // (its transient parent), or not at all: it becomes a window of its own
    // first, so that only it goes and the program stays on screen.
    const QWindow* handle = windowHandle();
    // Only a window still of tool type or with a transient parent is remade. Afterwards it stays
    // an ordinary window, so later minimises skip this step.
    if (windowType() != Qt::Window || (handle != nullptr && handle->transientParent() != nullptr)) {
        const QRect place = geometry();
        setWindowFlags((windowFlags() & ~Qt::WindowType_Mask) | Qt::Window);  // hides it
        // create() makes the new native window at once, so its transient parent can be cleared
        // before it is shown at the saved place.
        create();
        if (QWindow* own = windowHandle()) own->setTransientParent(nullptr);
        setGeometry(place);
        show();
    }
    showMinimized();
}

void CSetWnd::LetOwnerWork() {
    // A window that is already non-modal needs nothing, which also avoids a needless hide and
    // show.
    if (windowModality() == Qt::NonModal) return;
    // Qt takes a new modality only at the next show.
    const bool shown = isVisible();
    if (shown) hide();
    setWindowModality(Qt::NonModal);
    if (shown) show();
}

bool CSetWnd::AskToStopDownloads() {
    // Without a dialog service the answer is no, so the close is refused. Only a result of 1
    // agrees.
    if (dialogs_ == nullptr) return false;
    return dialogs_->ShowMessage(this, QString(), QString::fromLatin1(kUpdateCloseAskText), dpi_, true,
                                 ui::kConfirmCancel) == 1;
}

void CSetWnd::SetRowNote(std::size_t row, QString textId, QString arg) {
    if (row >= rowNotes_.size()) return;
    // The id and arg are stored rather than the text, so ShowRowNote can render the note again in
    // a new language. An empty id clears the note.
    rowNotes_[row] = {std::move(textId), std::move(arg)};
    ShowRowNote(row);
}

void CSetWnd::ShowRowNote(std::size_t row) {
    ui::CUpdateInfoListItemUI* control = row < rowControls_.size() ? rowControls_[row] : nullptr;
    if (control == nullptr) return;
    const NoteText& note = rowNotes_[row];
    QString text;
    if (!note.textId.isEmpty()) {
        text = ui::TextOf(note.textId);
        text = WithArg(text, note.arg);
    }
    ShowLiteral(control->Part("update_status_note"), text);
    // The same note is set as a tool tip, converted so that any markup in it shows literally.
    if (QLabel* label = control->Part("update_status_note"))
        label->setToolTip(text.isEmpty() ? QString() : Qt::convertFromPlainText(text, Qt::WhiteSpaceNoWrap));
}

intptr_t CSetWnd::HandleMessage(unsigned msg, uintptr_t wParam, intptr_t lParam) {
    // Every message returns 0. A language change reapplies fonts, texts, the focus panel, the
    // status text and every row note.
    switch (msg) {
        case kMsgLanguageChanged:
            // The new language may want other fonts (Chinese): the open window takes them too.
            ui::CFontSet::Instance().ApplyTo(this);
            ui::ResolveTexts(this);
            if (focusPanel_ != nullptr) focusPanel_->Retranslate();
            ShowStatusText();
            for (std::size_t k = 0; k < rowNotes_.size(); ++k) ShowRowNote(k);
            update();
            return 0;
        case kMsgUpdateProgress:
            OnProgress(wParam, lParam);
            return 0;
        case kMsgDpiChanged:
            SetDpi(static_cast<int>(wParam));
            return 0;
        default:
            return 0;
    }
}

// The download worker sends these codes: 4 carries a percent, 1 a finished download, and 2 or 3 a
// failure. Any other code is ignored without moving on, and nothing happens when no row is
// current.
void CSetWnd::OnProgress(uintptr_t code, intptr_t percent) {
    if (currentRow_ < 0 || static_cast<std::size_t>(currentRow_) >= rows_.size()) return;
    const std::size_t k = static_cast<std::size_t>(currentRow_);
    UpdateInfo& info = rows_[k];
    ui::CUpdateInfoListItemUI* row = rowControls_[k];
    if (code == 4) {
        if (row) row->SetProgress(static_cast<int>(percent));
        return;
    }
    if (code == 1) {
        // Downloaded is not installed: the device or the system still has the
        // old version, so the versions stay as they are.
        info.status = update_status::kDownloaded;
        if (row) {
            row->SetStatus(info.status);
            // The tick is cleared and locked with its signals blocked, so the update button is not
            // recomputed here.
            if (QAbstractButton* tick = row->TickBox()) {
                const QSignalBlocker block(tick);
                tick->setChecked(false);
                tick->setEnabled(false);
            }
        }
    } else if (code == 2 || code == 3) {
        info.status = update_status::kFailed;
        if (row) row->SetStatus(info.status);
        // A failed row's note is cleared, and the row stays tickable for another try.
        SetRowNote(k, {}, {});
    } else {
        return;
    }
    // Every finished row, success or failure, tells the owner and starts the next queued row.
    OwnerSink().SendMessage(kMsgUpdateRowDone, 0, 0);
    StartNextDownload();
}

void CSetWnd::FinishUpdates() {
    currentRow_ = -1;
    cancelling_ = false;
    ShowCancelButton(false);
    for (std::size_t k = 0; k < rows_.size(); ++k) {
        // Only rows that may be downloaded get their tick back. One downloaded row and two failed
        // ones give the have-update status and leave two ticks enabled.
        if (!Tickable(rows_[k].status)) continue;
        if (ui::CUpdateInfoListItemUI* row = rowControls_[k])
            if (QAbstractButton* tick = row->TickBox()) tick->setEnabled(true);
    }
    SetFinalStatus();
    // Recomputes the update button from the ticks, now that no download runs.
    OnTickChanged();
}

void CSetWnd::StopThreads() {
    // This only asks the workers to stop; the destructor waits for them.
    checkWorker_.Stop();
    downloadWorker_.Stop();
}

void CSetWnd::closeEvent(QCloseEvent* e) {
    // While a row is queued or being updated only the user may close, after
    // saying the download is to stop; the main window's own closes wait.
    if (InUpdateState()) {
        // A close from code, such as the main window's, is neither user-made nor spontaneous, so
        // it is ignored. A user close needs a yes from AskToStopDownloads.
        if (!(userClose_ || e->spontaneous()) || !AskToStopDownloads()) {
            e->ignore();
            return;
        }
        CancelDownloads();
    }
    StopThreads();
    e->accept();
}

}  // namespace r88
