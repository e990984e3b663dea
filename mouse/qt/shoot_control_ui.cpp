/*
 * Drives the shooting-assist panel: gun and bullet options, one bullet's direction checks, amounts
 * and delay, and save, reset, import and export of a gun's pattern. `store_` holds the selected
 * gun and bullet, their values and the folders; each request goes to the store, and the panel then
 * shows whatever the store answered rather than what was clicked. Until BindControls runs, `c_`
 * holds only null pointers and every showing step skips them. HandleNotification routes clicks by
 * control name for the options and by pointer for the checks and the six buttons.
 */
#include "mouse/qt/shoot_control_ui.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QValidator>

#include "platform/json_file.h"
#include "ui/control_names.h"
#include "ui/dialogs.h"
#include "ui/dpi.h"
#include "ui/find_control.h"
#include "ui/texts.h"
#include "ui/toast.h"

namespace r88 {

namespace {

constexpr char kLeftText[] = "mouse_move_to_left_text";
constexpr char kRightText[] = "mouse_move_to_right_text";
constexpr char kUpText[] = "mouse_move_to_up_text";
constexpr char kDownText[] = "mouse_move_to_down_text";
constexpr char kImportRefusedText[] = "shoot_import_refused_text";
constexpr char kWriteFailedText[] = "shoot_write_failed_text";
constexpr char kShootFilterText[] = "filter_shoot_files";
constexpr char kExportedText[] = "shoot_exported";  // notice, "%1": the file
// Only `*.Shoot` files are offered, in both the open and the save dialog.
const ui::FileFilter kShootFilter{QLatin1String(kShootFilterText), QStringLiteral("*.Shoot;")};

QString Numbered(const char* prefix, int n) {
    return QLatin1String(prefix) + QString::number(n);
}

// The number of a control named prefix + n (n in 0..count-1), else -1.
int NumberOf(const QString& name, const char* prefix, int count) {
    const QLatin1String p(prefix);
    // The prefix match ignores case, so "Gun_3" passes this test as well as "gun_3".
    if (!name.startsWith(p, Qt::CaseInsensitive)) return -1;
    bool ok = false;
    const int n = name.mid(p.size()).toInt(&ok);
    // toInt accepts the tail, but the whole name must still match `prefix` + n as ui::IsControl
    // sees it, and n must lie in 0..count-1; anything else gives -1.
    return ok && n >= 0 && n < count && ui::IsControl(name, Numbered(prefix, n)) ? n : -1;
}

// A missing edit counts as 0; otherwise the trimmed text goes to ParseShootValue together with the
// field's upper bound.
int ValueOf(const QLineEdit* edit, int top) {
    return edit == nullptr ? 0 : ParseShootValue(edit->text().trimmed().toStdString(), top);
}

void SetChecked(QAbstractButton* button, bool on) {
    if (button == nullptr) return;
    button->setChecked(on);
}

std::string PathOf(const QString& path) {
    // QFile::encodeName turns the dialog's path into the local file-system encoding that the
    // store's std::string paths expect.
    return QFile::encodeName(path).toStdString();
}

}  // namespace

// Pointers into the panel's own child widgets, filled by BindControls; an entry stays null when
// its control is absent.
struct CShootControlUI::Controls {
    std::array<QAbstractButton*, kShootGunCount> guns{};
    std::array<QAbstractButton*, kShootBulletCount> bullets{};
    QStackedWidget* pictures = nullptr;
    QLabel* index = nullptr;
    QWidget* editor = nullptr;
    QAbstractButton* xCheck = nullptr;
    QAbstractButton* yCheck = nullptr;
    QLineEdit* xEdit = nullptr;
    QLineEdit* yEdit = nullptr;
    QLineEdit* delayEdit = nullptr;
    std::array<QAbstractButton*, 6> buttons{};  // save, reset, import, export, previous, next
};

// `c_` exists from construction on, so the showing code can dereference it before any bind.
CShootControlUI::CShootControlUI(QWidget* parent) : QWidget(parent), c_(std::make_unique<Controls>()) {
    setAttribute(Qt::WA_StyledBackground, true);
}

CShootControlUI::~CShootControlUI() = default;

void CShootControlUI::BindControls() {
    auto button = [this](const QString& name) { return ui::FindControl<QAbstractButton>(this, name); };
    auto edit = [this](const char* name) { return ui::FindControl<QLineEdit>(this, QLatin1String(name)); };

    *c_ = Controls{};
    // `found_` starts true and is cleared by the `found` helper as soon as any one control is
    // missing; the panel still works with those it found.
    found_ = true;
    auto found = [this](auto* control) {
        if (control == nullptr) found_ = false;
        return control;
    };
    for (int g = 0; g < kShootGunCount; ++g)
        c_->guns[static_cast<std::size_t>(g)] = found(button(Numbered(kGunOptionPrefix, g)));
    for (int b = 0; b < kShootBulletCount; ++b)
        c_->bullets[static_cast<std::size_t>(b)] = found(button(Numbered(kBulletOptionPrefix, b)));
    c_->pictures = found(ui::FindControl<QStackedWidget>(this, QLatin1String(kGunPictures)));
    c_->index = found(ui::FindControl<QLabel>(this, QLatin1String(kBulletIndex)));
    c_->editor = found(ui::FindControl<QWidget>(this, QLatin1String(kBulletEditor)));
    c_->xCheck = found(button(QLatin1String(kXCheck)));
    c_->yCheck = found(button(QLatin1String(kYCheck)));
    c_->xEdit = found(edit(kXEdit));
    c_->yEdit = found(edit(kYEdit));
    c_->delayEdit = found(edit(kDelayEdit));
    const char* names[] = {kSaveButton,   kResetButton,    kImportButton,
                           kExportButton, kPreviousButton, kNextButton};
    for (std::size_t i = 0; i < c_->buttons.size(); ++i)
        c_->buttons[i] = found(button(QLatin1String(names[i])));

    // The options and checks show the store's state; a click is taken as a
    // request and answered by showing the state again.
    for (QAbstractButton* b : c_->guns)
        if (b != nullptr) b->setAutoExclusive(false);
    for (QAbstractButton* b : c_->bullets)
        if (b != nullptr) b->setAutoExclusive(false);
    for (QLineEdit* e : {c_->xEdit, c_->yEdit}) {
        // A validator is only added when the edit has none, so binding twice does not stack
        // validators or replace one set elsewhere.
        if (e == nullptr || e->validator() != nullptr) continue;
        e->setValidator(new QIntValidator(0, kShootMaxAmount, e));
        e->setMaxLength(3);
    }
    if (c_->delayEdit != nullptr && c_->delayEdit->validator() == nullptr) {
        c_->delayEdit->setValidator(new QIntValidator(0, kShootMaxDelay, c_->delayEdit));
        c_->delayEdit->setMaxLength(5);
    }
    // The freshly bound controls show the store's current gun and bullet rather than a reset to
    // zero.
    SelectGun(store_.SelectedGun());
    SelectBullet(store_.SelectedBullet());
}

void CShootControlUI::SetFolder(const std::string& deviceFolder) {
    // Without a device folder the default folder is left empty too.
    SetFolders(deviceFolder, deviceFolder.empty() ? std::string() : DefaultDataFolder());
}

void CShootControlUI::SetFolders(const std::string& userFolder, const std::string& defaultFolder) {
    store_.SetFolders(userFolder, defaultFolder);
    // New folders restart the panel at gun 0, bullet 0.
    SelectGun(0);
    SelectBullet(0);
}

// ---- showing ----

void CShootControlUI::SelectGun(int gun) {
    // The index the store returns, not the requested one, decides which option is checked; the
    // picture page changes only when that index exists among the stacked pictures.
    const int g = store_.SelectGun(gun);
    for (std::size_t i = 0; i < c_->guns.size(); ++i) SetChecked(c_->guns[i], static_cast<int>(i) == g);
    if (c_->pictures != nullptr && g < c_->pictures->count()) c_->pictures->setCurrentIndex(g);
    ShowBullet();
}

void CShootControlUI::SelectBullet(int bullet) {
    const int b = store_.SelectBullet(bullet);
    for (std::size_t i = 0; i < c_->bullets.size(); ++i) SetChecked(c_->bullets[i], static_cast<int>(i) == b);
    // The label counts from one: bullet 0 shows "1".
    if (c_->index != nullptr) ui::SetPlainText(c_->index, QString::number(b + 1));
    ShowBullet();
}

void CShootControlUI::ShowBullet() {
    const ShootBullet& bullet = store_.SelectedBulletValues();
    // The x check means left and the y check means up; the texts then follow the checks.
    SetChecked(c_->xCheck, bullet.left);
    SetChecked(c_->yCheck, bullet.up);
    ShowDirectionTexts();
    if (c_->xEdit != nullptr) c_->xEdit->setText(QString::number(bullet.x));
    if (c_->yEdit != nullptr) c_->yEdit->setText(QString::number(bullet.y));
    if (c_->delayEdit != nullptr) c_->delayEdit->setText(QString::number(bullet.delay));
}

void CShootControlUI::ShowDirectionTexts() {
    // Checked x shows the left text and unchecked the right text; y shows up or down in the same
    // way.
    if (QAbstractButton* x = c_->xCheck)
        ui::SetTextId(x, QLatin1String(x->isChecked() ? kLeftText : kRightText));
    if (QAbstractButton* y = c_->yCheck)
        ui::SetTextId(y, QLatin1String(y->isChecked() ? kUpText : kDownText));
}

// ---- the operations ----

void CShootControlUI::SaveBullet() {
    ShootBullet bullet;
    // A missing check reads as false and a missing edit as 0, so a partly bound panel still saves
    // a complete bullet.
    bullet.left = c_->xCheck != nullptr && c_->xCheck->isChecked();
    bullet.up = c_->yCheck != nullptr && c_->yCheck->isChecked();
    bullet.x = ValueOf(c_->xEdit, kShootMaxAmount);
    bullet.y = ValueOf(c_->yEdit, kShootMaxAmount);
    bullet.delay = ValueOf(c_->delayEdit, kShootMaxDelay);
    const bool written = store_.SaveBullet(bullet);
    // Unwritten edits stay in the boxes for another try; written ones show
    // as stored (held to their ranges).
    if (!written) {
        // The failure message needs dialogs and a user folder; without a folder the failed save
        // stays silent.
        if (dialogs_ != nullptr && !store_.UserFolder().empty())
            dialogs_->ShowMessage(window(), QString(), QLatin1String(kWriteFailedText), ui::kMessageDpi, true,
                                  ui::kConfirmOnly);
        return;
    }
    ShowBullet();
}

void CShootControlUI::ResetGun() {
    // The panel shows the selected bullet again whether or not the reset reached the file.
    if (!store_.ResetGun() && dialogs_ != nullptr && !store_.UserFolder().empty())
        dialogs_->ShowMessage(window(), QString(), QLatin1String(kWriteFailedText), ui::kMessageDpi, true,
                              ui::kConfirmOnly);
    ShowBullet();
}

void CShootControlUI::ImportGun() {
    // Importing needs both dialogs and a user folder; without either the click does nothing.
    if (dialogs_ == nullptr || store_.UserFolder().empty()) return;
    const std::optional<QString> path = dialogs_->OpenFile(window(), kShootFilter);
    if (!path) return;
    if (!store_.ImportGun(PathOf(*path))) {
        dialogs_->ShowMessage(window(), QString(), QLatin1String(kImportRefusedText), ui::kMessageDpi, true,
                              ui::kConfirmOnly);
        return;
    }
    ShowBullet();
}

void CShootControlUI::ExportGun() {
    if (dialogs_ == nullptr) return;
    const std::optional<QString> path = dialogs_->SaveFile(
        window(), kShootFilter, QString::fromStdString(ShootFileName(store_.SelectedGun())));
    if (!path) return;
    if (store_.ExportGun(PathOf(*path))) {
        // Nothing on the panel changes: the notice says where the pattern went.
        QString text = ui::TextOf(QLatin1String(kExportedText));
        // "%1" in the notice becomes the chosen path in native separators.
        ui::CToast::Show(this, text.replace(QStringLiteral("%1"), QDir::toNativeSeparators(*path)));
    } else {
        dialogs_->ShowMessage(window(), QString(), QLatin1String(kWriteFailedText), ui::kMessageDpi, true,
                              ui::kConfirmOnly);
    }
}

bool CShootControlUI::HandleNotification(const ui::Notification& n) {
    QWidget* sender = n.sender;
    // Only notifications from widgets inside this panel are considered; others go back to the
    // caller.
    if (sender == nullptr || !isAncestorOf(sender)) return false;
    const QString name = n.SenderName();
    // Non-click notifications from edits and buttons are consumed here with no action, so no later
    // handler acts on them.
    if (n.type != ui::event::kClick) {
        // The edits are read when the bullet is saved; option and check
        // changes are answered on their click.
        return qobject_cast<QLineEdit*>(sender) != nullptr ||
               qobject_cast<QAbstractButton*>(sender) != nullptr;
    }
    if (const int g = NumberOf(name, kGunOptionPrefix, kShootGunCount); g >= 0) {
        SelectGun(g);
    } else if (const int b = NumberOf(name, kBulletOptionPrefix, kShootBulletCount); b >= 0) {
        SelectBullet(b);
    } else if (sender == c_->xCheck || sender == c_->yCheck) {
        ShowDirectionTexts();
    } else if (sender == c_->buttons[4]) {
        PreviousBullet();
    } else if (sender == c_->buttons[5]) {
        NextBullet();
    } else if (sender == c_->buttons[0]) {
        SaveBullet();
    } else if (sender == c_->buttons[1]) {
        ResetGun();
    } else if (sender == c_->buttons[2]) {
        ImportGun();
    } else if (sender == c_->buttons[3]) {
        ExportGun();
    } else {
        // Any other click inside the panel is left for the caller's other handlers.
        return false;
    }
    return true;
}

}  // namespace r88
