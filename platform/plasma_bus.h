#pragma once
// The session-bus calls Plasma's own settings modules make after changing
// the input configuration: KConfig's change notice for a file's keys
// (org.kde.kconfig.notify ConfigChanged on "/<file>"), KGlobalSettings'
// notifyChange for the mouse settings of kdeglobals, the keyboard module's
// org.kde.keyboard reloadConfig, and on Wayland KWin's input device
// properties (org.kde.KWin /org/kde/KWin/InputDevice/<device>), which KWin
// applies and keeps in kcminputrc itself. Notices and property changes are
// sent without waiting for anyone; only the device list is asked for.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct _GDBusConnection;

namespace r88 {

// A pointer device as KWin reports it.
struct KWinPointerDevice {
    std::string sysName;  // "event5"
    std::string name;
    std::uint32_t vendor = 0;
    std::uint32_t product = 0;
    std::optional<double> acceleration;  // -1..1
    std::optional<bool> flat;            // the flat profile is on
};

class CPlasmaBus {
public:
    // The bus at address (empty: the session bus). Without a bus every call
    // does nothing and there are no devices.
    explicit CPlasmaBus(const std::string& address = {});
    ~CPlasmaBus();
    CPlasmaBus(const CPlasmaBus&) = delete;
    CPlasmaBus& operator=(const CPlasmaBus&) = delete;

    bool Connected() const { return connection_ != nullptr; }

    // KConfig's notice that keys of one group of file ("kcminputrc") changed.
    void NotifyConfigChanged(const std::string& file, const std::string& group,
                             const std::vector<std::string>& keys);
    // KGlobalSettings' "the mouse settings changed".
    void NotifyMouseSettingsChanged();
    // The keyboard module's "read the keyboard configuration again".
    void NotifyKeyboardReload();

    // KWin's pointer devices; empty when KWin does not answer within a short time.
    std::vector<KWinPointerDevice> PointerDevices();
    void SetPointerAcceleration(const std::string& sysName, double value);
    void SetPointerFlat(const std::string& sysName, bool flat);

private:
    ::_GDBusConnection* connection_ = nullptr;
};

}  // namespace r88
