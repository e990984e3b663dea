#pragma once
// The settings window: start with the desktop session, the interface
// language, and the update check of the application and the connected
// devices' firmware. Opening it runs one check on a worker thread; the
// user ticks rows, confirms, and the ticked rows are downloaded one after
// the other, their progress coming back as update-progress messages. A
// downloaded firmware file is only kept (nothing here flashes a device); the
// application's package is handed to the desktop's opener.
#include <QDialog>
#include <QPointer>
#include <memory>
#include <vector>

#include "device/worker_thread.h"
#include "platform/window_messages.h"
#include "ui/notify.h"
#include "update/qt/update_service_config.h"
#include "update/update_target.h"

namespace r88 {

namespace ui {
class CMessageBridge;
class IDialogs;
class CUpdateInfoListItemUI;
}  // namespace ui
class CWebClient;
class CUpdateDownloader;
class IFocusRulesHost;
class CFocusRulesPanel;

// Sent to the owner when a row's update ended (done or failed). When the
// window finds everything up to date it sends kMsgClearUpdateBadge.
inline constexpr unsigned kMsgUpdateRowDone = 3092;

// Window status values (unscoped: the window keeps its status as a number).
namespace set_status {
enum SetWindowStatus : int {
    kChecking = 0,
    kHaveUpdate,
    kNoInformation,
    kUpdating,
    kLatest,
};
static_assert(kLatest == 4, "the window statuses keep their numbers");
}  // namespace set_status

class CSetWnd : public QDialog, public ui::INotifyHandler {
    Q_OBJECT
public:
    static constexpr QSize kSize{595, 420};
    static constexpr QSize kDetailSize{900, 500};

    explicit CSetWnd(QWidget* owner = nullptr);
    ~CSetWnd() override;

    // Before Build: what to check, who owns the window (gets 0xC11, 0xC14,
    // 0xC16 and the download progress; null: the window itself) and the
    // current language index.
    void SetTargets(std::vector<UpdateTarget> targets);
    void SetOwner(IMessageSink* owner, int languageIndex);
    void SetService(UpdateServiceConfig service) { service_ = std::move(service); }
    // Who asks the user before a close stops a download; without it such a
    // close is refused.
    void SetDialogs(ui::IDialogs* dialogs) { dialogs_ = dialogs; }
    // Before Build: who keeps the rules of profiles that follow the focused
    // application; without one their controls are hidden.
    void SetFocusRules(IFocusRulesHost* host) { focusRules_ = host; }
    CFocusRulesPanel* FocusRulesPanel() const { return focusPanel_; }
    void SetDpi(int dpi);
    int Dpi() const { return dpi_; }

    // Builds the layout and runs the opening steps (languages, start-up
    // option, last check date, the update check). False when the layout
    // cannot be built.
    bool Build();

    void AddRow(const UpdateInfo& info);
    bool UpdateRow(const UpdateInfo& info);
    void SetWindowStatus(int status);
    void StopThreads();
    // Stops the download in progress (its temporary file goes with it) and
    // puts the rows still queued back to be ticked again.
    void CancelDownloads();

    intptr_t HandleMessage(unsigned msg, uintptr_t wParam, intptr_t lParam);
    IMessageSink& Messages();
    void Notify(const ui::Notification& n) override;

    int WindowStatus() const { return windowStatus_; }
    int RowCount() const { return static_cast<int>(rows_.size()); }
    const UpdateInfo& RowInfo(int index) const { return rows_[static_cast<std::size_t>(index)]; }
    ui::CUpdateInfoListItemUI* RowControl(int index) const;
    bool Downloading() const;
    QString LastCheckDate() const { return lastCheckDate_; }
    // Whether a close request would be refused now.
    bool InUpdateState() const;
    // The row's note ("update_status_note"): what became of its download.
    QString RowNote(int index) const;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void OnInit();
    void StartCheck();
    void OnQueried(int index, UpdateInfo info, bool unreachable);
    void OnCheckFinished();
    void SetFinalStatus();
    void SetWindowStatus(int status, QString textId, QString arg);
    void OnConfirm();
    void OnTickChanged();
    void StartNextDownload();
    void OnDownloaded(int row, QString path, bool handedOver);
    void OnDownloadCancelled(int row);
    void ShowCancelButton(bool on);
    void LetOwnerWork();
    // "minbtn": minimises the settings window alone, never the main window with it.
    void MinimiseAlone();
    bool AskToStopDownloads();
    void SetRowNote(std::size_t row, QString textId, QString arg);
    void ShowRowNote(std::size_t row);
    void OnProgress(uintptr_t code, intptr_t percent);
    void FinishUpdates();
    void ShowStatusText();
    void SetUpdateButton(bool on);
    IMessageSink& OwnerSink();
    std::string DownloadFolder() const;

    std::vector<UpdateTarget> targets_;
    std::vector<UpdateInfo> rows_;
    std::vector<QPointer<ui::CUpdateInfoListItemUI>> rowControls_;
    UpdateServiceConfig service_;
    IMessageSink* owner_ = nullptr;
    ui::IDialogs* dialogs_ = nullptr;
    IFocusRulesHost* focusRules_ = nullptr;
    CFocusRulesPanel* focusPanel_ = nullptr;  // a child of the window
    bool cancelling_ = false;
    bool userClose_ = false;  // the close comes from the user, who may be asked
    std::unique_ptr<ui::CMessageBridge> bridge_;
    QWidget* content_ = nullptr;
    int language_ = -1;
    int dpi_ = 96;
    int windowStatus_ = -1;
    int currentRow_ = -1;
    QString lastCheckDate_;
    QString statusTextId_;  // the text id of the status shown now
    QString statusTextArg_;
    // Why nobody was asked (no service configured, or not https); empty when asked.
    QString notAskedTextId_;
    QString notAskedTextArg_;
    struct NoteText {
        QString textId;
        QString arg;
    };
    std::vector<NoteText> rowNotes_;

    std::shared_ptr<CWebClient> client_;
    std::shared_ptr<CUpdateDownloader> downloader_;
    CWorkerThread checkWorker_{StopTraceStyle::kWindow, "r88-update"};
    CWorkerThread downloadWorker_{StopTraceStyle::kWindow, "r88-download"};
};

}  // namespace r88
