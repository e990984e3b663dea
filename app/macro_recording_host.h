#pragma once
// The main window's side of macro recording: it installs the input hook
// with the recorder's capture kind, keeps the device strip and the selected
// device's profile panel disabled while a recording runs, and opens the
// macro panel's row menu (at most one at a time).
#include <QPointer>
#include <memory>

#include "macro/qt/macro_page.h"

class QMenu;
class QWidget;

namespace r88 {

class CMainWnd;

class CMacroRecordingHost : public IMacroPanelHost {
public:
    static constexpr char kRowMenuLayout[] = "XML/Menus/macro_action_menu.xml";

    explicit CMacroRecordingHost(CMainWnd& wnd);
    ~CMacroRecordingHost() override;

    bool BeginCapture(int kind) override;
    void EndCapture() override;
    bool DesktopCapture() const override;
    bool KeysReachOtherPrograms() const override;
    void OpenRowMenu(QPoint globalPos) override;

    // Whether a recording holds the hook (the window's recording state).
    bool Recording() const { return recording_; }
    // Ends a running recording as its stop button would (its macro is saved),
    // then makes sure the hook is gone and the controls are enabled again.
    void EndRecording();
    QMenu* RowMenu() const { return menu_.get(); }

private:
    void EnableControls(bool enabled);

    CMainWnd& wnd_;
    bool recording_ = false;
    QPointer<QWidget> disabledBar_;  // the profile panel disabled with the strip
    std::unique_ptr<QMenu> menu_;
};

}  // namespace r88
