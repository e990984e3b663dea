#include "app/page_walk.h"

#include <QAbstractButton>
#include <QStringList>

#include "app/device_manager.h"
#include "app/main_wnd.h"
#include "device/qt/device_option_ui.h"
#include "device/qt/orvane_usb_device.h"
#include "profile/profile_tabs.h"
#include "ui/controls/device_key_button_ui.h"
#include "ui/find_control.h"

namespace r88 {

namespace {

// The device pages by description row, with the names the stops carry.
struct PageName {
    int row;
    const char* name;
};
constexpr PageName kPages[] = {{1, "keyboard"}, {0, "mouse"}, {2, "mousepad"}, {3, "headset"}};

// The function tabs of the profile bar (tab n is kFunctionTabs[n - 1]).
constexpr const char* kTabNames[] = {"light", "keys", "macro", "settings", "pointer", "voice", "magic"};
constexpr std::size_t kKeysTab = 1;
constexpr std::size_t kMacroTab = 2;
constexpr int kSettleMs = 250;

// Clicks a shown, enabled button of `root` by name; false when there is none.
bool Click(QWidget* root, const QString& name) {
    auto* b = ui::FindControl<QAbstractButton>(root, name);
    if (b == nullptr || !b->isVisibleTo(root->window()) || !b->isEnabled()) return false;
    b->click();
    return true;
}
bool Click(QWidget* root, const char* name) {
    return Click(root, QString::fromLatin1(name));
}

const CDeviceManager::Page* PageOfRow(CMainWnd& wnd, int row) {
    for (const CDeviceManager::Page& p : wnd.Devices().Pages())
        if (p.row == row && p.item && p.device) return &p;
    return nullptr;
}

// The first key of the page's picture that is shown.
ui::CDeviceKeyButtonUI* FirstShownKey(COrvaneUSBDevice& device) {
    for (int n = 0; n < device.GetKeyCount(); ++n)
        if (ui::CDeviceKeyButtonUI* key = device.KeyButton(n); key != nullptr && key->isVisible()) return key;
    return nullptr;
}

void WalkPage(COrvaneUSBDevice& device, const QString& page, const PageVisit& visit, const PageSettle& settle) {
    for (std::size_t n = 0; n < kFunctionTabs.size(); ++n) {
        if (!Click(&device, kFunctionTabs[n])) continue;
        settle(kSettleMs);
        const QString base = page + QLatin1Char('-') + QLatin1String(kTabNames[n]);
        visit(base);
        // The mouse's settings tab has pages of its own.
        for (int k = 1; k < 3; ++k) {
            if (!Click(&device, QStringLiteral("mouse_device_seting_option_%1").arg(k))) continue;
            settle(kSettleMs);
            visit(base + QStringLiteral("-%1").arg(k));
        }
        Click(&device, "mouse_device_seting_option_0");
        if (n == kKeysTab) {
            if (ui::CDeviceKeyButtonUI* key = FirstShownKey(device)) {
                key->click();
                settle(kSettleMs);
                visit(base + QStringLiteral("-chosen"));
            }
        }
        if (n == kMacroTab && Click(&device, "macro_btn_name_add")) {
            settle(kSettleMs);
            visit(base + QStringLiteral("-editor"));
        }
    }
    // The profile bar's menu row, opened and closed again.
    if (Click(&device, "profile_fun_spread_btn")) {
        settle(kSettleMs);
        visit(page + QStringLiteral("-profile-menu"));
        Click(&device, "profile_fun_spread_btn");
    }
    Click(&device, kFunctionTabs[0]);
    settle(kSettleMs);
}

}  // namespace

QStringList WalkPages(CMainWnd& wnd, const PageVisit& visit, const PageSettle& settle) {
    QStringList missing;
    for (const PageName& p : kPages) {
        const CDeviceManager::Page* page = PageOfRow(wnd, p.row);
        if (page == nullptr || !page->item->IsVisibleItem()) {
            missing << QString::fromLatin1(p.name);
            continue;
        }
        if (QAbstractButton* s = page->item->Selector()) s->click();
        settle(kSettleMs);
        WalkPage(*page->device, QString::fromLatin1(p.name), visit, settle);
    }
    return missing;
}

}  // namespace r88
