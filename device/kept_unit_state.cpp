/*
 * Reads and writes one JSON state file per device kind and keeps one unit's state in memory.
 * ReadUnits yields the file's "Units" array, or an empty one on any problem. Read returns the
 * first entry whose key matches, checked by ParseEntry. Write rebuilds the array with the new
 * entry first and the other usable entries after it. CKeptUnit saves nothing until Load has set
 * its key.
 */
#include "device/kept_unit_state.h"

#include <json/json.h>

#include <memory>

#include "device/hid_device.h"
#include "platform/json_file.h"
#include "platform/trace.h"

namespace r88 {
namespace {

// File layout: {"Units": [{"Key": "...", "Slots": N, "SlotOf": [...],
// "LedOf": [...], "Unfinished": bool}, ...]}, most recently written first.
constexpr char kUnits[] = "Units";
constexpr char kKey[] = "Key";
constexpr char kSlots[] = "Slots";
constexpr char kSlotOf[] = "SlotOf";
constexpr char kLedOf[] = "LedOf";
constexpr char kUnfinished[] = "Unfinished";
constexpr std::size_t kMaxKeyChars = 512;

Json::Value ReadUnits(const std::string& path) {
    // With no folder the path is empty, and nothing is read from disk.
    if (path.empty()) return Json::Value(Json::arrayValue);
    const std::string text = CJsonFile().ReadText(path);
    if (text.empty() || text.size() > CKeptUnitStateFile::kMaxFileBytes) return Json::Value(Json::arrayValue);
    Json::CharReaderBuilder builder;
    // Caps how deeply values may nest, so a deeply nested file fails to parse.
    builder["stackLimit"] = 8;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string errors;
    // An exception from the parser counts as a parse failure, so the file reads as empty.
    try {
        if (!reader->parse(text.data(), text.data() + text.size(), &root, &errors))
            return Json::Value(Json::arrayValue);
    } catch (const std::exception&) {
        return Json::Value(Json::arrayValue);
    }
    if (!root.isObject() || !root[kUnits].isArray()) return Json::Value(Json::arrayValue);
    return root[kUnits];
}

// A list of bytes, each 0..255; nothing when any entry is not.
std::optional<std::vector<std::uint8_t>> ByteList(const Json::Value& value) {
    if (!value.isArray() || value.size() > CKeptUnitStateFile::kMaxEntries) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    for (const Json::Value& v : value) {
        // For example, [3, 256] gives nothing because 256 is out of range.
        if (!v.isInt() || v.asInt() < 0 || v.asInt() > 255) return std::nullopt;
        bytes.push_back(static_cast<std::uint8_t>(v.asInt()));
    }
    return bytes;
}

std::optional<KeptUnitState> ParseEntry(const Json::Value& entry) {
    KeptUnitState state;
    const Json::Value& slots = entry[kSlots];
    // The slot count must lie in 0..170. The list lengths are not matched to it here; MapFor does
    // that.
    if (!slots.isInt() || slots.asInt() < 0 || slots.asInt() > static_cast<int>(CKeptUnitStateFile::kMaxEntries))
        return std::nullopt;
    state.slotCount = static_cast<std::size_t>(slots.asInt());
    const auto slotOf = ByteList(entry[kSlotOf]);
    const auto ledOf = ByteList(entry[kLedOf]);
    // A missing "Unfinished" is null, not a bool, so the whole entry is rejected.
    if (!slotOf || !ledOf || !entry[kUnfinished].isBool()) return std::nullopt;
    state.slotOf = *slotOf;
    state.ledOf = *ledOf;
    state.unfinishedWrite = entry[kUnfinished].asBool();
    return state;
}

Json::Value Bytes(const std::vector<std::uint8_t>& bytes) {
    Json::Value list(Json::arrayValue);
    for (std::uint8_t b : bytes) list.append(b);
    return list;
}

bool IsEntryOf(const Json::Value& entry, const std::string& key) {
    // isObject is checked first so that only objects are indexed by key.
    return entry.isObject() && entry[kKey].isString() && entry[kKey].asString() == key;
}

}  // namespace

CKeptUnitStateFile::CKeptUnitStateFile(std::string folder)
    : path_(folder.empty() ? std::string() : folder + kFileName) {}

std::optional<KeptUnitState> CKeptUnitStateFile::Read(const std::string& unitKey) const {
    for (const Json::Value& entry : ReadUnits(path_))
        if (IsEntryOf(entry, unitKey)) return ParseEntry(entry);
    return std::nullopt;
}

bool CKeptUnitStateFile::Write(const std::string& unitKey, const KeptUnitState& state) const {
    // Keys longer than 512 characters are refused.
    if (path_.empty() || unitKey.empty() || unitKey.size() > kMaxKeyChars) return false;
    Json::Value entry(Json::objectValue);
    entry[kKey] = unitKey;
    entry[kSlots] = static_cast<int>(state.slotCount);
    entry[kSlotOf] = Bytes(state.slotOf);
    entry[kLedOf] = Bytes(state.ledOf);
    entry[kUnfinished] = state.unfinishedWrite;
    Json::Value units(Json::arrayValue);
    units.append(entry);
    // The other units' entries as they were, unusable ones dropped.
    for (const Json::Value& other : ReadUnits(path_)) {
        // units already holds the new entry, so at most 15 older entries follow it. Entries beyond
        // that, the least recently written, are dropped.
        if (units.size() >= kMaxUnits) break;
        // The unit's old entry is skipped, so its key appears only once.
        if (!other.isObject() || !other[kKey].isString() || IsEntryOf(other, unitKey)) continue;
        if (other[kKey].asString().size() > kMaxKeyChars || !ParseEntry(other)) continue;
        units.append(other);
    }
    Json::Value root(Json::objectValue);
    root[kUnits] = units;
    return CJsonFile().WriteJson(path_, root) == 0;
}

void CKeptUnit::Load(const CHidDevice& hid) {
    key_ = KeptUnitKey(hid);
    // A unit without an entry starts with empty maps and no unfinished mark.
    state_ = file_.Read(key_).value_or(KeptUnitState{});
}

std::optional<KeptUnitState> CKeptUnit::MapFor(std::size_t slotCount, std::size_t entries) const {
    // For example, a map found with 12 slots and 100 entries is not returned to a unit that now
    // reports 14 slots.
    if (state_.slotOf.size() != entries || state_.slotCount != slotCount) return std::nullopt;
    return state_;
}

void CKeptUnit::KeepMap(std::size_t slotCount, std::vector<std::uint8_t> slotOf, std::vector<std::uint8_t> ledOf) {
    // An unchanged map writes nothing.
    if (state_.slotCount == slotCount && state_.slotOf == slotOf && state_.ledOf == ledOf) return;
    state_.slotCount = slotCount;
    state_.slotOf = std::move(slotOf);
    state_.ledOf = std::move(ledOf);
    Save();
}

void CKeptUnit::NoteProfileWrite(bool complete, bool wholeProfile) {
    // If the write was not complete, the unit is marked. If a whole profile was written
    // completely, the mark is cleared. If a partial profile was written completely, the previous
    // mark stays.
    const bool unfinished = complete ? (state_.unfinishedWrite && !wholeProfile) : true;
    if (unfinished == state_.unfinishedWrite) return;
    state_.unfinishedWrite = unfinished;
    Save();
}

void CKeptUnit::Save() {
    // key_ is empty only before Load.
    if (key_.empty()) return;
    if (!file_.Write(key_, state_)) TraceF("%s: could not be written", file_.Path().c_str());
}

std::string KeptUnitKey(const CHidDevice& hid) {
    const std::string& unit = hid.UnitId();
    // Without a unit id the key is "path " followed by the interface path, so it is never empty.
    return unit.empty() ? "path " + hid.Path() : unit;
}

}  // namespace r88
