#pragma once
// What the host keeps about each unit of a device kind between connections
// and runs: the slot map it found (so a remapped key is still told apart from
// the key whose code it now sends when the device cannot say which is which)
// and whether a profile write to it was cut short.
//
// One small JSON file per device kind, in the kind's data folder, written
// whole through a temporary file. Each unit has its entry under its key (the
// USB serial number, else the port, else the interface path). A file that is
// missing, too large, not JSON or of the wrong shape reads as empty; an entry
// with a wrong type or a value out of range is ignored alone.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace r88 {

class CHidDevice;

struct KeptUnitState {
    // The device's slot count when the map was found; a map is only used on
    // a unit that still reports this count.
    std::size_t slotCount = 0;
    // Slot of each on-screen key (keyboard) or logical button (mouse); 255
    // where it has none. Empty: no map kept.
    std::vector<std::uint8_t> slotOf;
    // LED of each on-screen key (keyboard only; empty otherwise).
    std::vector<std::uint8_t> ledOf;
    // A profile write did not reach the unit whole: the next connection writes it again.
    bool unfinishedWrite = false;

    bool operator==(const KeptUnitState&) const = default;
};

class CKeptUnitStateFile {
public:
    // The file's name in a kind's data folder (not a profile document's ".Json").
    static constexpr char kFileName[] = "device_state.config";
    // Larger files are not read.
    static constexpr std::size_t kMaxFileBytes = 64 * 1024;
    // Units remembered per kind; the least recently written go first.
    static constexpr std::size_t kMaxUnits = 16;
    // Longest slot list an entry may hold (a key block of 512 bytes).
    static constexpr std::size_t kMaxEntries = 170;

    // `folder` ends with '/' (DeviceDataFolder); an empty folder keeps nothing.
    explicit CKeptUnitStateFile(std::string folder);

    // The unit's entry; nothing when the file or the entry is missing or unusable.
    std::optional<KeptUnitState> Read(const std::string& unitKey) const;
    // Replaces the unit's entry (it becomes the most recent). False when the
    // file could not be written; the old file is then unchanged.
    bool Write(const std::string& unitKey, const KeptUnitState& state) const;

    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// The key of the unit open on `hid`: its unit id, else its interface path.
std::string KeptUnitKey(const CHidDevice& hid);

// The kept state of the one unit a protocol object talks to: loaded at its
// connection read, written back when the map or the mark changes.
class CKeptUnit {
public:
    // Where the kind keeps its file (DeviceDataFolder); empty keeps nothing.
    void SetFolder(std::string folder) { file_ = CKeptUnitStateFile(std::move(folder)); }
    // The entry of the unit now open on `hid`.
    void Load(const CHidDevice& hid);
    // The map kept for a unit of `slotCount` slots with `entries` slot
    // entries; nothing when none is kept or it was found on another count.
    std::optional<KeptUnitState> MapFor(std::size_t slotCount, std::size_t entries) const;
    // The map found on this connection, kept for the next (written only when it changed).
    void KeepMap(std::size_t slotCount, std::vector<std::uint8_t> slotOf, std::vector<std::uint8_t> ledOf);
    // The outcome of a profile write: one that did not reach the unit whole
    // marks it; a whole profile written whole clears the mark.
    void NoteProfileWrite(bool complete, bool wholeProfile);
    bool UnfinishedWrite() const { return state_.unfinishedWrite; }

private:
    void Save();

    CKeptUnitStateFile file_{std::string()};
    std::string key_;
    KeptUnitState state_;
};

}  // namespace r88
