/*
 * Builds one device page, strip item and power indicator from skin layouts for each description
 * row that matches a slot in the interface table, then opens and closes those objects as slots
 * connect and disconnect. ConnectSlot and DisconnectSlot find a slot's page through KindList and
 * identity tests, with a mouse's cable and receiver treated as one device through PartnerPage and
 * SameDevice. The pages_ vector is the shared state: a page's position in it is also its strip
 * index, found from a Page pointer by subtracting pages_.data(). Stop sets stopping_, so
 * connections and disconnections are ignored until Start clears it. After a Suspend, Resync brings
 * the open handles back in line with what discovery reports.
 */
#include "app/device_manager.h"

#include <QAbstractButton>
#include <QLayout>
#include <QStackedWidget>
#include <algorithm>

#include "app/device_display_name.h"
#include "device/qt/device_option_ui.h"
#include "device/qt/mp_device_power_ui.h"
#include "device/qt/orvane_usb_device.h"
#include "mouse/qt/orvane_mouse_device.h"
#include "platform/trace.h"
#include "ui/controls/select_panel_ui.h"
#include "ui/find_control.h"
#include "ui/notify.h"
#include "ui/skin_loader.h"
#include "ui/stack_sizing.h"

namespace r88 {

namespace {

// The skin's layouts are Qt Designer files: the table's ".xml" names are ".ui" here.
QString LayoutName(std::string_view tableName) {
    // The size is passed explicitly because a string_view need not end in NUL.
    QString name = QString::fromUtf8(tableName.data(), static_cast<qsizetype>(tableName.size()));
    // The match ignores case, so "page.XML" loses its four characters and becomes "page.ui", while
    // "page" simply becomes "page.ui".
    if (name.endsWith(QStringLiteral(".xml"), Qt::CaseInsensitive)) name.chop(4);
    return name + QStringLiteral(".ui");
}

// A mouse and its receiver count as one kind, so a receiver slot can match a mouse page in
// KindList and in the partner tests.
bool IsMouseType(int type) {
    return type == kDeviceMouse || type == kDeviceMouseReceiver;
}

// Only the trace text depends on the type, and every type other than keyboard or mouse gets the
// last text.
const char* AddTrace(int type) {
    if (type == kDeviceKeyboard) return "添加一个键盘设备";
    if (IsMouseType(type)) return "添加一个鼠标设备";
    return "添加一个鼠标垫设备";  // the mouse pad and the headset
}

const char* RemoveTrace(int type) {
    if (type == kDeviceKeyboard) return "删除一个键盘设备";
    if (IsMouseType(type)) return "删除一个鼠标设备";
    return "删除一个鼠标垫设备";
}

}  // namespace

// discovery_ is given the member copy tables_, which is declared earlier and so is already
// constructed at this point.
CDeviceManager::CDeviceManager(QWidget* window, ui::ITagFactory& tags, IMessageSink& sink,
                               const DeviceTables& tables)
    : window_(window),
      tags_(tags),
      sink_(sink),
      tables_(tables),
      discovery_(std::make_unique<CDeviceDiscovery>(sink, CurrentHidBackend(), tables_)) {}

// Stop halts the threads while the pages still exist. The explicit reset then destroys discovery
// before pages_ and observer_, which would otherwise be destroyed first because they are declared
// later.
CDeviceManager::~CDeviceManager() {
    Stop();
    discovery_.reset();
}

QWidget* CDeviceManager::Find(const char* name) const {
    return ui::FindControl(window_, QString::fromLatin1(name));
}

// Rows past the shorter of the two tables are ignored. A row with no matching slot gets no page,
// so pages_ indices can fall behind rows. For example, if row 1 has no slot, row 2 becomes
// pages_[1], which is why Page keeps its row.
void CDeviceManager::BuildDevicePages() {
    const std::vector<DeviceInterfaceSlot> slotList = MakeSlotList(tables_.interfaces);
    const std::size_t rows = std::min(tables_.descriptions.size(), tables_.pages.size());
    for (std::size_t r = 0; r < rows; ++r) {
        const DeviceDescription& d = tables_.descriptions[r];
        const int s = FindSlot(slotList, d.vendorId, d.productId, d.type, d.subType);
        if (s < 0) continue;
        BuildPage(static_cast<int>(r), slotList[static_cast<std::size_t>(s)]);
    }
    UpdateNoDeviceLink();
}

// Returns false, with nothing added to pages_, when any container is missing or any of the three
// layouts fails to load.
bool CDeviceManager::BuildPage(int row, const DeviceInterfaceSlot& slot) {
    const DeviceDescription& desc = tables_.descriptions[static_cast<std::size_t>(row)];
    const DevicePageRow& pageRow = tables_.pages[static_cast<std::size_t>(row)];
    auto* deviceSwitch = qobject_cast<QStackedWidget*>(Find(strip::kDeviceSwitch));
    auto* powerSwitch = qobject_cast<QStackedWidget*>(Find(strip::kPowerSwitch));
    QWidget* stripLayout = Find(strip::kStripLayout);
    if (deviceSwitch == nullptr || powerSwitch == nullptr || stripLayout == nullptr ||
        stripLayout->layout() == nullptr)
        return false;

    // One loader builds all three layouts, and Error() reports its last failure.
    ui::CSkinLoader loader(&tags_);
    // 1. the power indicator
    auto* power = qobject_cast<CMpDevicePowerUI*>(loader.LoadLayout(LayoutName(kPowerIndicatorLayout)));
    if (power == nullptr) {
        TraceF("%s", loader.Error().toUtf8().constData());
        return false;
    }
    // 2. the device object, from its page layout
    const QString pageLayout = LayoutName(pageRow.pageLayout);
    QWidget* built = loader.LoadLayout(pageLayout);
    auto* device = qobject_cast<COrvaneUSBDevice*>(built);
    if (device == nullptr) {
        TraceF("%s", loader.Error().toUtf8().constData());
        // built is deleted whether it is null or a widget of some other class, because the cast
        // left device null.
        delete built;
        delete power;
        return false;
    }
    // 3. the strip item
    auto* item = qobject_cast<CDeviceOptionUI*>(loader.LoadLayout(LayoutName(desc.stripLayout)));
    if (item == nullptr) {
        TraceF("%s", loader.Error().toUtf8().constData());
        delete device;
        delete power;
        return false;
    }

    // 4. the power indicator joins its tab layout
    const int powerIndex = powerSwitch->addWidget(power);
    power->SetKind(desc.type);

    // 5. the device object's set-up, in this order
    device->SetLayoutPath(pageLayout);
    device->SetMainWindow(window_);
    device->SetMessageSink(&sink_);
    device->SetKeyCount(pageRow.keyCount);
    device->SetLightCount(pageRow.lightCount);
    device->SetPowerKind(pageRow.powerKind);
    device->SetDeviceName(std::string(desc.deviceName));
    device->SetPowerIndicator(power);
    device->SetIdentity(slot);
    device->SetDeviceIndex(desc.deviceIndexValue);
    device->SetLightPresetName(std::string(pageRow.lightPresetName));
    device->BindPictureButtons();
    if (auto* mouse = qobject_cast<COrvaneMouseDevice*>(device)) mouse->SetLogoLed(pageRow.mouseExtra);
    device->InitProfileBar();
    device->InitLightPanel();

    // 6. the page joins the device tab layout
    const int pageIndex = deviceSwitch->addWidget(device);
    // Only the page shown gives the page area its height.
    ui::SizeStackToCurrentPage(deviceSwitch);

    // 7. the strip item
    stripLayout->layout()->addWidget(item);
    // Items start unmarked. ShowDeviceItem clears every mark whenever fewer than two visible items
    // are marked.
    item->SetSynchroMark(false);
    item->SetGroup(
        QString::fromUtf8(desc.tabContainer.data(), static_cast<qsizetype>(desc.tabContainer.size())));
    item->BindTab(QString::fromLatin1(strip::kDeviceSwitch), pageIndex);
    item->SetPowerTab(powerIndex);
    item->SetKind(desc.type);
    // The item stays hidden until its command interface connects in ConnectSlot.
    item->SetVisible(false);
    item->SetName(DeviceDisplayNameId(desc.deviceName));
    item->LinkDevice(device);
    item->SetPicture(device->GetSelectPanel());

    // The new controls notify the window like the others.
    if (ui::CNotifyDispatcher* dispatcher = ui::CNotifyDispatcher::For(window_)) {
        dispatcher->Attach(power);
        dispatcher->Attach(device);
        dispatcher->Attach(item);
    }
    pages_.push_back({row, device, item, power});
    return true;
}

void CDeviceManager::Start() {
    // Clearing the flag lets ConnectSlot and DisconnectSlot act again.
    stopping_ = false;
    discovery_->Start();
}

void CDeviceManager::Stop() {
    // The flag is set before discovery stops, so any 3090/3091 handled in between is ignored.
    stopping_ = true;
    discovery_->Stop();
    for (Page& p : pages_) {
        // Every timer: a first read or power poll still pending would start
        // the device's threads again after they were stopped.
        if (p.item) p.item->KillAllTimers();
        if (p.device) p.device->StopWorkers();
    }
}

// Mouse types match each other and any other type matches only itself. Pages whose device object
// is gone are skipped. The returned pointers point into pages_.
std::vector<CDeviceManager::Page*> CDeviceManager::KindList(int type) {
    std::vector<Page*> list;
    for (Page& p : pages_) {
        if (!p.device) continue;
        const int t = tables_.descriptions[static_cast<std::size_t>(p.row)].type;
        const bool same = IsMouseType(type) ? IsMouseType(t) : t == type;
        if (same) list.push_back(&p);
    }
    return list;
}

// Does nothing while stopping or when discovery has no slot at this index.
void CDeviceManager::ConnectSlot(std::size_t index) {
    if (stopping_) return;
    const std::optional<DeviceInterfaceSlot> found = discovery_->Slot(index);
    if (!found) return;
    const DeviceInterfaceSlot& slot = *found;
    Trace(AddTrace(slot.type));
    const std::vector<Page*> kind = KindList(slot.type);
    // A mouse reached both by cable and through its receiver: the same object
    // switches to the connection that just arrived. Only an object that holds
    // the other connection switches; one that holds none connects as usual
    // below (shown, then read). The slow flag follows the connection opened
    // (set by OpenCommand): flipping it would mark a cable as the receiver
    // when the receiver had come first.
    if (Page* p = PartnerPage(index, slot)) {
        p->device->CloseCommand();
        p->device->OpenCommand(slot);
        return;
    }
    // No break, so the last matching page wins. A page whose command interface is already open
    // ignores a repeated arrival and is not shown again.
    if (slot.subType == kSubTypeCommand) {
        Page* page = nullptr;
        for (Page* p : kind)
            if (SameDevice(p->device->GetIdentity(), slot)) page = p;
        if (page == nullptr || page->device->IsCommandOpen()) return;
        // A command interface that cannot be opened still shows its item;
        // its commands then answer 0.
        page->device->OpenCommand(slot);
        // Counted before showing, so the first device to appear is also selected. For example,
        // with no items visible the count is 0 and select is true.
        const bool anyVisible = CountVisibleItems().second > 0;
        const int itemIndex = static_cast<int>(page - pages_.data());
        ShowDeviceItem(itemIndex, true, !anyVisible);
        // This timer runs the first read after connecting.
        if (page->item) page->item->ArmTimer(CDeviceOptionUI::kTimerConnected, CDeviceOptionUI::kConnectedMs);
        if (observer_) observer_(*page->device, true);
    } else if (slot.subType == kSubTypeNotification) {
        // Unlike the command branch, the subtype is not compared here. With two identical devices,
        // the first page without an open notification reader takes the slot.
        for (Page* p : kind) {
            const DeviceInterfaceSlot& id = p->device->GetIdentity();
            if (p->device->IsNotificationOpen() || id.vendorId != slot.vendorId ||
                id.productId != slot.productId || id.type != slot.type)
                continue;
            if (slot.type == kDeviceKeyboard) Trace("链接了一个键盘5162");
            p->device->OpenNotifications(slot.path);
            break;
        }
    }
}

// Failing an exact match, a flagged mouse slot matches a page whose identity is its partner slot,
// provided that partner is also flagged.
bool CDeviceManager::SameDevice(const DeviceInterfaceSlot& identity, const DeviceInterfaceSlot& slot) {
    if (SameInterface(identity, slot)) return true;
    // A wireless mouse is used through its receiver alone: the receiver is a
    // connection of its mouse's page as much as the cable is.
    if (!IsMouseType(slot.type) || slot.partnerFlag == 0) return false;
    const std::optional<DeviceInterfaceSlot> partner = discovery_->Slot(slot.partnerIndex);
    return partner && partner->partnerFlag != 0 && SameInterface(identity, *partner);
}

CDeviceManager::Page* CDeviceManager::PartnerPage(std::size_t index, const DeviceInterfaceSlot& slot,
                                                  DeviceInterfaceSlot* partnerOut) {
    // Both slots must name each other as partners, the partner must be connected and have a path,
    // and a page must hold its command interface open on one of the two. The first such page is
    // returned.
    if (!IsMouseType(slot.type) || slot.partnerFlag == 0) return nullptr;
    const std::optional<DeviceInterfaceSlot> partner = discovery_->Slot(slot.partnerIndex);
    if (!partner || partner->partnerIndex != index || partner->connected == 0 || partner->path.empty())
        return nullptr;
    for (Page* p : KindList(slot.type)) {
        const DeviceInterfaceSlot& id = p->device->GetIdentity();
        if (!p->device->IsCommandOpen() || (!SameInterface(id, slot) && !SameInterface(id, *partner)))
            continue;
        if (partnerOut != nullptr) *partnerOut = *partner;
        return p;
    }
    return nullptr;
}

// A command slot needs an exact interface match. A notification slot needs only a matching vendor
// and product, whereas DisconnectSlot also compares the type.
bool CDeviceManager::SlotOpen(const DeviceInterfaceSlot& slot) {
    for (Page* p : KindList(slot.type)) {
        const DeviceInterfaceSlot& id = p->device->GetIdentity();
        if (slot.subType == kSubTypeCommand && SameInterface(id, slot) && p->device->IsCommandOpen())
            return true;
        if (slot.subType == kSubTypeNotification && p->device->IsNotificationOpen() &&
            id.vendorId == slot.vendorId && id.productId == slot.productId)
            return true;
    }
    return false;
}

// The tests are the same as SlotOpen's and run in the same order, so this returns the path of the
// page SlotOpen found, or an empty string when there is none.
std::string CDeviceManager::HeldPath(const DeviceInterfaceSlot& slot) {
    for (Page* p : KindList(slot.type)) {
        const DeviceInterfaceSlot& id = p->device->GetIdentity();
        if (slot.subType == kSubTypeCommand && SameInterface(id, slot) && p->device->IsCommandOpen())
            return p->device->CommandChannel().Hid().Path();
        if (slot.subType == kSubTypeNotification && p->device->IsNotificationOpen() &&
            id.vendorId == slot.vendorId && id.productId == slot.productId)
            return p->device->Core().Notifications().Path();
    }
    return {};
}

// Only the timers and the light stream stop; the command and notification handles stay open until
// Resync checks them.
void CDeviceManager::Suspend() {
    for (Page& p : pages_) {
        if (p.item) p.item->KillAllTimers();
        // No frames while asleep; the read at waking starts the stream again.
        if (p.device) p.device->Core().LightStream().Stop();
    }
}

void CDeviceManager::Resync() {
    // The slot list is copied once, while ConnectSlot and DisconnectSlot look up discovery's
    // current slot by index.
    const std::vector<DeviceInterfaceSlot> known = discovery_->Slots();
    for (std::size_t i = 0; i < known.size(); ++i) {
        const bool claimed = known[i].connected != 0;
        const bool open = SlotOpen(known[i]);
        // For example, if a slot is claimed and open but its path differs from the held one and no
        // partner holds it, the slot is closed and then reopened on the new path.
        if (claimed && open && HeldPath(known[i]) != known[i].path && PartnerPage(i, known[i]) == nullptr) {
            // Replaced while the machine slept: the held handle is dead.
            DisconnectSlot(i);
            ConnectSlot(i);
            continue;
        }
        if (claimed == open) continue;
        // A mouse held through its other connection stays on it.
        if (claimed && PartnerPage(i, known[i]) != nullptr) continue;
        // A slot that is claimed but not open connects, and one that is open but no longer claimed
        // disconnects.
        if (claimed)
            ConnectSlot(i);
        else
            DisconnectSlot(i);
    }
    // Devices that stayed connected through the sleep are read again and get
    // their timers back, as at a connection.
    for (Page& p : pages_) {
        // Pages reconnected above already have their connected timer from ConnectSlot, so the
        // checks on the next line keep it from being armed twice.
        if (!p.item || !p.device || !p.device->IsCommandOpen()) continue;
        if (!p.item->TimerActive(CDeviceOptionUI::kTimerConnected) &&
            !p.item->TimerActive(CDeviceOptionUI::kTimerLightFrame))
            p.item->ArmTimer(CDeviceOptionUI::kTimerConnected, CDeviceOptionUI::kConnectedMs);
    }
    UpdateNoDeviceLink();
}

void CDeviceManager::DisconnectSlot(std::size_t index) {
    if (stopping_) return;
    const std::optional<DeviceInterfaceSlot> found = discovery_->Slot(index);
    if (!found) return;
    const DeviceInterfaceSlot& slot = *found;
    Trace(RemoveTrace(slot.type));
    // The mouse's connection in use went while its other one is still there:
    // the object goes on through that one and stays shown.
    DeviceInterfaceSlot partner;
    // This applies only when the lost slot is the command interface the page holds; the page then
    // continues on the partner slot.
    if (Page* p = PartnerPage(index, slot, &partner);
        p != nullptr && slot.subType == kSubTypeCommand && SameInterface(p->device->GetIdentity(), slot)) {
        p->device->CloseCommand();
        p->device->OpenCommand(partner);
        return;
    }
    for (Page* p : KindList(slot.type)) {
        const DeviceInterfaceSlot& id = p->device->GetIdentity();
        // The first matching page handles the slot. As in Stop, its timers are killed before the
        // channel closes.
        if (slot.subType == kSubTypeCommand && SameInterface(id, slot)) {
            if (p->item) p->item->KillAllTimers();
            p->device->CloseCommand();
            HideDeviceItem(static_cast<int>(p - pages_.data()));
            if (observer_) observer_(*p->device, false);
            break;
        }
        if (slot.subType == kSubTypeNotification && p->device->IsNotificationOpen() &&
            id.vendorId == slot.vendorId && id.productId == slot.productId && id.type == slot.type) {
            p->device->CloseNotifications();
            break;
        }
    }
}

// For example, if item 0 is hidden and items 1 and 3 are visible, the result is {1, 2}.
std::pair<int, int> CDeviceManager::CountVisibleItems() const {
    int first = -1;
    int count = 0;
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        if (!pages_[i].item || !pages_[i].item->IsVisibleItem()) continue;
        if (first < 0) first = static_cast<int>(i);
        ++count;
    }
    return {first, count};
}

void CDeviceManager::UpdateNoDeviceLink() {
    if (QWidget* link = Find(strip::kNoDeviceLink)) link->setVisible(CountVisibleItems().second == 0);
}

void CDeviceManager::HideNoDeviceLink() {
    if (QWidget* link = Find(strip::kNoDeviceLink)) link->hide();
}

// A negative power tab hides the whole power stack. An index past the stack's count shows the
// stack but leaves its current page unchanged.
void CDeviceManager::SelectPowerTab(const Page& page) {
    auto* powerSwitch = qobject_cast<QStackedWidget*>(Find(strip::kPowerSwitch));
    if (powerSwitch == nullptr || !page.item) return;
    const int powerIndex = page.item->GetPowerTabIndex();
    if (powerIndex < 0) {
        powerSwitch->hide();
        return;
    }
    powerSwitch->show();
    if (powerIndex < powerSwitch->count()) powerSwitch->setCurrentIndex(powerIndex);
}

void CDeviceManager::TakeAsCurrent(int index) {
    const Page& p = pages_[static_cast<std::size_t>(index)];
    // The type comes from the strip item, and is 0 when the item no longer exists.
    currentType_ = p.item ? p.item->GetType() : 0;
}

void CDeviceManager::ShowDeviceItem(int index, bool visible, bool select) {
    // An index outside pages_ is ignored.
    if (index < 0 || static_cast<std::size_t>(index) >= pages_.size()) return;
    Page& page = pages_[static_cast<std::size_t>(index)];
    if (!page.item) return;
    page.item->SetVisible(visible);
    // Selecting switches the item's bound stack to its page, shows its power tab, marks it
    // selected and records its type as current.
    if (select) {
        auto* tabs = ui::FindControl<QStackedWidget>(window_, page.item->GetBoundTabName());
        const int tab = page.item->GetBoundTabIndex();
        if (tabs != nullptr && tab >= 0 && tab < tabs->count()) tabs->setCurrentIndex(tab);
        SelectPowerTab(page);
        page.item->SetSelected(true);
        TakeAsCurrent(index);
    }

    // Counted after the change. When nothing is visible, both stacks go back to page 0 and the
    // current type resets to 0.
    const auto [first, count] = CountVisibleItems();
    if (QWidget* link = Find(strip::kNoDeviceLink)) link->setVisible(count == 0);
    if (count == 0) {
        for (const char* name : {strip::kPowerSwitch, strip::kDeviceSwitch}) {
            if (auto* tabs = qobject_cast<QStackedWidget*>(Find(name))) {
                tabs->show();
                tabs->setCurrentIndex(0);
            }
        }
        currentType_ = 0;
    }
    // Every lighting panel learns whether several devices are shown; with at
    // most one, no device takes part in synchronised lighting.
    for (Page& p : pages_) {
        if (!p.device) continue;
        p.device->SetSameMode(count >= 2);
        if (count <= 1) p.device->CommandChannel().SetSyncLighting(false);
    }
    // Only visible items count here, but when fewer than two are marked, the mark is cleared on
    // every item, hidden ones included.
    int marked = 0;
    for (Page& p : pages_)
        if (p.item && p.item->IsVisibleItem() && p.item->IsSynchroMarked()) ++marked;
    if (marked < 2)
        for (Page& p : pages_)
            if (p.item) p.item->SetSynchroMark(false);
}

void CDeviceManager::HideDeviceItem(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= pages_.size()) return;
    Page& page = pages_[static_cast<std::size_t>(index)];
    if (!page.item) return;
    // Only a visible, selected item passes the selection on, and it goes to the first other
    // visible item in pages_ order. For example, if item 0 is selected and hidden while items 2
    // and 3 are visible, item 2 becomes selected.
    const bool wasSelected = page.item->IsVisibleItem() && page.item->IsSelected();
    int next = -1;
    if (wasSelected) {
        // (The settings window and the macro recording, which are closed and
        // reset here, do not exist yet.)
        for (std::size_t i = 0; i < pages_.size() && next < 0; ++i)
            if (static_cast<int>(i) != index && pages_[i].item && pages_[i].item->IsVisibleItem())
                next = static_cast<int>(i);
    }
    // The item is hidden first so the counts inside ShowDeviceItem leave it out; only then is the
    // next item selected.
    ShowDeviceItem(index, false, false);
    if (wasSelected && next >= 0) ShowDeviceItem(next, true, true);
}

// Returns the first match in pages_ order.
int CDeviceManager::SelectedDeviceItem() {
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        CDeviceOptionUI* item = pages_[i].item.data();
        if (item != nullptr && item->IsVisibleItem() && item->IsSelected()) return static_cast<int>(i);
    }
    return -1;
}

COrvaneUSBDevice* CDeviceManager::SelectedDevice() {
    const int i = SelectedDeviceItem();
    return i >= 0 ? pages_[static_cast<std::size_t>(i)].device.data() : nullptr;
}

// Returns true for any item's selector, even an unselected one, and acts only when the item
// reports itself selected. Returns false when no item owns the sender.
bool CDeviceManager::OnSelectorChosen(QWidget* sender) {
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        CDeviceOptionUI* item = pages_[i].item.data();
        if (item == nullptr || item->Selector() != sender) continue;
        if (item->IsSelected()) {
            TakeAsCurrent(static_cast<int>(i));
            SelectPowerTab(pages_[i]);
        }
        return true;
    }
    return false;
}

}  // namespace r88
