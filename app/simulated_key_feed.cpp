/*
 * Filters every key event of the application. A press or release is mapped from its scan code to a
 * key table row, then to the emulated keyboard's factory slot, and passed to the emulated device.
 * The filter never consumes an event.
 */
#include "app/simulated_key_feed.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "keyboard/key_assignment_tables.h"
#include "keyboard/qt/key_event_scan_code.h"
#include "sim/emulated_devices.h"
#include "sim/factory_memories.h"

namespace r88 {

CSimulatedKeyFeed::CSimulatedKeyFeed(std::shared_ptr<sim::EmulatedDevice> keyboard, QObject* parent)
    : QObject(parent), keyboard_(std::move(keyboard)) {
    // Installed on the application object so key events for any widget pass here. The destructor
    // removes it.
    if (qApp != nullptr) qApp->installEventFilter(this);
}

CSimulatedKeyFeed::~CSimulatedKeyFeed() {
    if (qApp != nullptr) qApp->removeEventFilter(this);
}

bool CSimulatedKeyFeed::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease) return false;
    if (!keyboard_ || !watched->isWidgetType()) return false;
    const auto* key = static_cast<QKeyEvent*>(e);
    // Auto-repeats are dropped, so a held key is pressed on the emulated device only once.
    if (key->isAutoRepeat()) return false;
    const std::optional<ScanCode> scan = ScanCodeOfKeyEvent(*key);
    if (!scan) return false;
    const int row = FindKeyRowByScanCode(scan->code, scan->extended);
    if (row < 0) return false;
    const KeyAssignment code = kKeyTable[static_cast<std::size_t>(row)].code;
    const std::optional<std::size_t> slot = sim::KeyboardFactorySlotOf({code.type, code.param1, code.param2});
    // A slot past 255 fits neither down_ nor the uint8_t that PressKey takes.
    if (!slot || *slot >= down_.size()) return false;
    const bool press = e->type() == QEvent::KeyPress;
    // Repeats change nothing: the same event seen again on a parent, or a release with no press,
    // leaves the slot as it is.
    if (down_.test(*slot) == press) return false;
    down_.set(*slot, press);
    if (press)
        keyboard_->PressKey(static_cast<std::uint8_t>(*slot));
    else
        keyboard_->ReleaseKey(static_cast<std::uint8_t>(*slot));
    return false;  // the window gets its key as usual
}

}  // namespace r88
