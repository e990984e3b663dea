#pragma once
// A device's item in the device strip: a selector bound to the device's page
// in "device_switch" and its power indicator in "device_power_switch", the
// device name and the mark that the device takes part in synchronised
// lighting. The item is also the clock of its device object: its timers run
// the first read after connection, the light frames, the re-read the
// device asks for and the power polling.
#include <QIcon>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <map>
#include <memory>

#include "ui/repaint_gate.h"

class QAbstractButton;
class QLabel;
class QMouseEvent;

namespace r88 {

class COrvaneUSBDevice;
namespace ui {
class CControlTimers;
}

class CDeviceOptionUI : public QWidget {
    Q_OBJECT
public:
    // Timers of an item.
    // kPictureFrameMs while the device's picture is on screen, else
    // kStripRefreshMs; while the command channel is open.
    static constexpr int kTimerLightFrame = 1000;
    static constexpr int kTimerConnected = 1001;    // 500 ms once, after connection
    static constexpr int kTimerSyncRequest = 1002;  // once, after the device asked for a re-read
    static constexpr int kTimerReservedA = 1003;
    static constexpr int kTimerReservedB = 1004;
    static constexpr int kTimerPower = 1005;  // 5000 ms, while the device reports power
    // The device's stream sends a frame at most this often.
    static constexpr int kLightFrameMs = 5;
    // A shown picture takes the newest frame and is redrawn with it this
    // often: 50 passes a second, within the display's 60. Reading frames
    // more often only stored lights no pass would show.
    static constexpr int kPictureFrameMs = 20;
    // With its picture out of sight the item only keeps its synchronise mark
    // and its "Not answering" note current; the device's stream runs on by itself.
    static constexpr int kStripRefreshMs = 250;
    static constexpr int kConnectedMs = 500;
    static constexpr int kPowerMs = 5000;

    // Pictures of the selector when neither the layout nor the item's kind
    // names one.
    static constexpr char kSynchroSelectedImage[] = "common/device_ico/unknow_device_synchro_selected.png";
    static constexpr char kSynchroNormalImage[] = "common/device_ico/unknow_device_synchro_normal.png";
    static constexpr char kSelectedImage[] = "common/device_ico/unknow_device_selected.png";
    static constexpr char kNormalImage[] = "common/device_ico/unknow_device_normal.png";

    explicit CDeviceOptionUI(QWidget* parent = nullptr);
    ~CDeviceOptionUI() override;

    void SetSynchroMark(bool on);
    bool IsSynchroMarked();
    void SetSelected(bool on);
    bool IsSelected();
    // Binds the selector: selecting it selects tab `index` of the tab layout `name`.
    void BindTab(const QString& name, int index);
    QString GetBoundTabName() const { return boundTab_; }
    int GetBoundTabIndex() const { return boundIndex_; }
    void SetPowerTab(int index);
    int GetPowerTabIndex() const { return powerTabIndex_; }
    // Puts the selector into the window's option group of that name: one
    // selected item at a time.
    void SetGroup(const QString& name);
    // Also chooses the kind's pictures where the layout names none.
    void SetKind(int type);
    int GetType() const { return type_; }
    // The device's name as a text identifier (a plain name shows as it is);
    // it follows the language.
    void SetName(const QString& textId);
    // While the device does not answer, its name reads "Not answering" under it.
    void SetNotAnswering(bool on);
    bool IsNotAnswering() const { return notAnswering_; }
    void LinkDevice(COrvaneUSBDevice* device);
    COrvaneUSBDevice* Device() const { return device_; }
    void SetPicture(QWidget* picture) { picture_ = picture; }
    QWidget* Picture() const { return picture_; }
    // Remembers and applies the visibility.
    void SetVisible(bool on);
    bool IsVisibleItem() const { return visible_; }

    // Arms (or re-arms) one of the item's timers; callable from any thread.
    void ArmTimer(int id, int intervalMs);
    void KillTimer(int id);
    // Stops every timer of the item (the device is gone, or the workers stop).
    void KillAllTimers();
    bool TimerActive(int id) const;
    // Picture redraws after light frames so far.
    std::int64_t PictureRepaints() const { return repaintGate_.Count(); }
    // The expiry of a timer (also called by tests).
    void OnTimer(int id);

    QAbstractButton* Selector();
    // The selector's picture in a state: the layout's own, else that of the
    // item's kind ("common/device_ico/mousepad_selected.png"), else the default.
    QString SelectorPicture(bool synchro, bool selected) const;

protected:
    // A click anywhere on the item selects it, as one on its selector does.
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    // The synchronise mark takes no clicks and no keys.
    bool eventFilter(QObject* watched, QEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    QAbstractButton* SynchroMark();
    QLabel* NameLabel();
    void SelectBoundTab();
    void ShowSelectorPicture();
    const QIcon& SelectorIcon(const QString& path);

    QString boundTab_;
    int boundIndex_ = -1;
    int powerTabIndex_ = -1;
    bool visible_ = true;
    bool pressed_ = false;
    bool notAnswering_ = false;
    QString name_;
    int type_ = 0;
    QPointer<COrvaneUSBDevice> device_;
    QPointer<QWidget> picture_;
    QPointer<QAbstractButton> selector_;
    QPointer<QAbstractButton> synchroMark_;
    QPointer<QLabel> nameLabel_;
    std::map<QString, QIcon> selectorIcons_;  // by picture path (a skin change brings new paths)
    std::unique_ptr<ui::CControlTimers> timers_;
    ui::CRepaintGate repaintGate_;
};

}  // namespace r88
