#pragma once
// The main window's device manager: one device page, strip item and power
// indicator per row of the device description table, built at start and
// kept for the life of the window; the discovery thread that reports
// interfaces arriving (3090) and leaving (3091); connecting and
// disconnecting the device objects; and the strip's selection rules.
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "device/device_discovery.h"
#include "device/device_tables.h"
#include "platform/window_messages.h"

class QWidget;

namespace r88 {

namespace ui {
class ITagFactory;
}
class COrvaneUSBDevice;
class CDeviceOptionUI;
class CMpDevicePowerUI;

// Names of the main window's containers.
namespace strip {
inline constexpr char kStripLayout[] = "device_select_layout";
inline constexpr char kDeviceSwitch[] = "device_switch";
inline constexpr char kPowerSwitch[] = "device_power_switch";
inline constexpr char kNoDeviceLink[] = "No_device_Link";
inline constexpr char kSelector[] = "device_select";
}  // namespace strip

class CDeviceManager {
public:
    struct Page {
        int row = -1;  // description row
        QPointer<COrvaneUSBDevice> device;
        QPointer<CDeviceOptionUI> item;
        QPointer<CMpDevicePowerUI> power;
    };

    // `window` holds the containers; `sink` is where the discovery thread's
    // messages go (the window's message handler). `tables`: what is matched
    // and built (tests may give their own).
    CDeviceManager(QWidget* window, ui::ITagFactory& tags, IMessageSink& sink,
                   const DeviceTables& tables = ProductDeviceTables());
    // Stops the discovery thread and every device's threads.
    ~CDeviceManager();
    CDeviceManager(const CDeviceManager&) = delete;
    CDeviceManager& operator=(const CDeviceManager&) = delete;

    // Builds the page, strip item and power indicator of every description
    // row, all hidden. Rows whose layouts cannot be built get no page.
    void BuildDevicePages();
    // Starts the discovery thread.
    void Start();
    // Stops the discovery thread, then every device's notification reader
    // and light thread, each within its budget; nothing is killed.
    void Stop();
    bool Stopping() const { return stopping_; }

    // 3090 and 3091 of slot `index`.
    void ConnectSlot(std::size_t index);
    void DisconnectSlot(std::size_t index);
    // The machine goes to sleep: the strip items' timers stop, so nothing
    // talks to a device that may be gone when the machine wakes.
    void Suspend();
    // After the machine wakes: the window ignored 3090/3091 while it slept,
    // so every slot whose claim and connection disagree is settled now. A
    // slot whose interface is now on another path than the one a device
    // holds (unplugged and plugged in again while asleep) is a disconnection
    // followed by a connection. A device still connected as before gets its
    // timers back as after a connection.
    void Resync();

    // The strip.
    void ShowDeviceItem(int index, bool visible, bool select);
    void HideDeviceItem(int index);
    // Index of the first visible item whose selector is on; -1 when none.
    int SelectedDeviceItem();
    COrvaneUSBDevice* SelectedDevice();
    // (first visible index or -1, number of visible items)
    std::pair<int, int> CountVisibleItems() const;
    // "No_device_Link" is shown exactly when no item is visible.
    void UpdateNoDeviceLink();
    // The notice has been read: hidden until the next UpdateNoDeviceLink.
    void HideNoDeviceLink();
    // A selector of the strip was chosen by the user: its item becomes the
    // current device and its power indicator is shown.
    bool OnSelectorChosen(QWidget* sender);

    // The current device: the type of the selected item.
    int CurrentType() const { return currentType_; }

    const std::vector<Page>& Pages() const { return pages_; }

    // Told when a device's command interface connects (its item is shown)
    // and when it goes (its item is hidden); a mouse moving between its
    // cable and its receiver stays connected.
    using ConnectionObserver = std::function<void(COrvaneUSBDevice& device, bool connected)>;
    void SetConnectionObserver(ConnectionObserver observer) { observer_ = std::move(observer); }
    CDeviceDiscovery& Discovery() { return *discovery_; }
    const DeviceTables& Tables() const { return tables_; }

private:
    QWidget* Find(const char* name) const;
    bool BuildPage(int row, const DeviceInterfaceSlot& slot);
    void SelectPowerTab(const Page& page);
    void TakeAsCurrent(int index);
    std::vector<Page*> KindList(int type);
    // The mouse object that holds the other connection of slot `index`'s
    // partner pair open (cable and receiver), with the partner slot in
    // `partnerOut`; nullptr when there is none.
    Page* PartnerPage(std::size_t index, const DeviceInterfaceSlot& slot,
                      DeviceInterfaceSlot* partnerOut = nullptr);
    // Whether a page whose identity is `identity` takes the command slot: the
    // same interface, or the other connection of the same mouse (its cable
    // or its receiver).
    bool SameDevice(const DeviceInterfaceSlot& identity, const DeviceInterfaceSlot& slot);
    // Whether a device object holds the slot's interface open.
    bool SlotOpen(const DeviceInterfaceSlot& slot);
    // The path a device object holds the slot's interface open on ("" when none).
    std::string HeldPath(const DeviceInterfaceSlot& slot);

    QWidget* window_;
    ui::ITagFactory& tags_;
    IMessageSink& sink_;
    const DeviceTables tables_;
    std::unique_ptr<CDeviceDiscovery> discovery_;
    std::vector<Page> pages_;
    ConnectionObserver observer_;
    bool stopping_ = false;
    int currentType_ = 0;
};

}  // namespace r88
