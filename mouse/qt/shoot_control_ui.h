#pragma once
// The shooting-assist panel of the mouse page: the recoil pattern of four
// guns, 30 bullets each, edited one bullet at a time. Its controls are found
// by name in its layout ("XML/CustomControlXML/ShootControl.ui"); the
// patterns and their files live in CShootStore.
#include <QWidget>
#include <array>
#include <memory>
#include <string>

#include "mouse/shoot_store.h"
#include "ui/notify.h"

namespace r88 {

namespace ui {
class IDialogs;
}

class CShootControlUI : public QWidget {
    Q_OBJECT
public:
    // Control names of the layout.
    static constexpr char kGunOptionPrefix[] = "shoot_gun_op_";
    static constexpr char kBulletOptionPrefix[] = "bullet_op_";
    static constexpr char kGunPictures[] = "shoot_image_display_switch";
    static constexpr char kBulletIndex[] = "bullet_select_index";
    static constexpr char kPreviousButton[] = "bullet_selected_prev";
    static constexpr char kNextButton[] = "bullet_selected_next";
    static constexpr char kBulletEditor[] = "bullet_edit_layout";
    static constexpr char kXCheck[] = "bullet_x_check";
    static constexpr char kYCheck[] = "bullet_y_check";
    static constexpr char kXEdit[] = "bullet_x_eidt";
    static constexpr char kYEdit[] = "bullet_y_eidt";
    static constexpr char kDelayEdit[] = "bullet_delay_eidt";
    static constexpr char kSaveButton[] = "shootdate_save_btn";
    static constexpr char kResetButton[] = "shootdate_reset_btn";
    static constexpr char kImportButton[] = "shootdate_import_btn";
    static constexpr char kExportButton[] = "shootdate_export_btn";
    // Name of the panel on the mouse page.
    static constexpr char kPanelName[] = "ShootControlItem";

    explicit CShootControlUI(QWidget* parent = nullptr);
    ~CShootControlUI() override;

    // ---- set-up by the page ----
    void BindControls();
    // Whether every control of the layout was found.
    bool ControlsFound() const { return found_; }
    void SetDialogs(ui::IDialogs* dialogs) { dialogs_ = dialogs; }
    // The mouse's device folder; the factory patterns come from the default
    // data folder. The patterns are read and gun 0, bullet 0 shown.
    void SetFolder(const std::string& deviceFolder);
    void SetFolders(const std::string& userFolder, const std::string& defaultFolder);

    // ---- called by the main window ----
    // A user action on one of the panel's controls; false when n is not the panel's.
    bool HandleNotification(const ui::Notification& n);

    // ---- the operations ----
    void SelectGun(int gun);
    void SelectBullet(int bullet);
    void PreviousBullet() { SelectBullet(store_.SelectedBullet() - 1); }
    void NextBullet() { SelectBullet(store_.SelectedBullet() + 1); }
    // The edit boxes and check boxes become the selected bullet.
    void SaveBullet();
    void ResetGun();
    void ImportGun();
    void ExportGun();

    const CShootStore& Store() const { return store_; }

private:
    struct Controls;

    // The selected bullet of the selected gun in the editor.
    void ShowBullet();
    void ShowDirectionTexts();

    std::unique_ptr<Controls> c_;
    CShootStore store_;
    ui::IDialogs* dialogs_ = nullptr;
    bool found_ = false;
};

}  // namespace r88
