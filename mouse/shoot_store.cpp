#include "mouse/shoot_store.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <utility>

#include "macro/macro_records.h"
#include "profile/json_access.h"

namespace r88 {

namespace {

constexpr char kEventsKey[] = "Events";

int Clamp(std::int64_t v, int top) {
    return static_cast<int>(std::clamp<std::int64_t>(v, 0, top));
}

// A delay as event files keep it (decimal text, or a number); anything else 0.
std::int64_t DelayOf(const Json::Value& v) {
    if (v.isString()) {
        const std::string text = v.asString();
        std::int64_t value = 0;
        const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        return error == std::errc() && stop == text.data() + text.size() ? value : 0;
    }
    return json::Int(v, "Delay");
}

}  // namespace

std::string ShootFileName(int gun) {
    return "ShootData_" + std::to_string(gun) + ".Shoot";
}

int ParseShootValue(const std::string& text, int top) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    std::int64_t value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value);
    if (begin == end || stop != end) return 0;
    // Too many digits to hold: the far end of the range the sign points to.
    if (error == std::errc::result_out_of_range) return *begin == '-' ? 0 : top;
    if (error != std::errc()) return 0;
    return Clamp(value, top);
}

ShootBullet ClampShootBullet(ShootBullet bullet) {
    bullet.x = Clamp(bullet.x, kShootMaxAmount);
    bullet.y = Clamp(bullet.y, kShootMaxAmount);
    bullet.delay = Clamp(bullet.delay, kShootMaxDelay);
    return bullet;
}

Json::Value ShootPatternToEvents(const ShootPattern& pattern) {
    Json::Value events(Json::arrayValue);
    for (const ShootBullet& b : pattern) {
        events.append(MacroEventToJson({kMacroActionDown, kMacroTypeMouseButton, 1, kShootPressDelay}));
        events.append(MacroEventToJson({kMacroActionUp, kMacroTypeMouseButton, 1, 0}));
        events.append(MacroEventToJson(
            {b.left ? kMacroActionDown : kMacroActionUp, kMacroTypeMoveX, b.x, kShootMoveXDelay}));
        events.append(
            MacroEventToJson({b.up ? kMacroActionDown : kMacroActionUp, kMacroTypeMoveY, b.y, b.delay}));
    }
    return events;
}

ShootPattern ShootPatternFromDocument(const Json::Value& document) {
    ShootPattern pattern{};
    const Json::Value& events = json::Get(document, kEventsKey);
    for (int b = 0; b < kShootBulletCount; ++b) {
        const auto first = static_cast<Json::ArrayIndex>(b * kShootEventsPerBullet);
        const Json::Value& mx = json::At(events, first + 2);
        const Json::Value& my = json::At(events, first + 3);
        ShootBullet& bullet = pattern[static_cast<std::size_t>(b)];
        bullet.left = json::Text(json::Get(mx, "Action"), "Action") == kMacroActionDown;
        bullet.x = Clamp(json::Int(json::Get(mx, "Button"), "Button"), kShootMaxAmount);
        bullet.up = json::Text(json::Get(my, "Action"), "Action") == kMacroActionDown;
        bullet.y = Clamp(json::Int(json::Get(my, "Button"), "Button"), kShootMaxAmount);
        bullet.delay = Clamp(DelayOf(json::Get(my, "Delay")), kShootMaxDelay);
    }
    return pattern;
}

// ---- CShootStore ----

CShootStore::CShootStore(std::string userFolder, std::string defaultFolder) {
    SetFolders(std::move(userFolder), std::move(defaultFolder));
}

void CShootStore::SetFolders(std::string userFolder, std::string defaultFolder) {
    userFolder_ = std::move(userFolder);
    defaultFolder_ = std::move(defaultFolder);
    for (int g = 0; g < kShootGunCount; ++g) patterns_[Index(g)] = Load(g);
}

std::string CShootStore::UserPath(int gun) const {
    return userFolder_.empty() ? std::string() : userFolder_ + ShootFileName(gun);
}

std::string CShootStore::DefaultPath(int gun) const {
    return defaultFolder_.empty() ? std::string() : defaultFolder_ + ShootFileName(gun);
}

int CShootStore::SelectGun(int gun) {
    gun_ = std::clamp(gun, 0, kShootGunCount - 1);
    return gun_;
}

int CShootStore::SelectBullet(int bullet) {
    bullet_ = std::clamp(bullet, 0, kShootBulletCount - 1);
    return bullet_;
}

const ShootPattern& CShootStore::Pattern(int gun) const {
    return patterns_[Index(std::clamp(gun, 0, kShootGunCount - 1))];
}

ShootPattern CShootStore::Load(int gun) const {
    if (userFolder_.empty()) return {};
    Json::Value document = json_.ReadJson(UserPath(gun));
    if (document.isNull() && !defaultFolder_.empty()) document = json_.ReadJson(DefaultPath(gun));
    return ShootPatternFromDocument(document);
}

bool CShootStore::Write(int gun, const ShootPattern& pattern) {
    const std::string path = UserPath(gun);
    if (path.empty()) return false;
    Json::Value document = json_.ReadJson(path);
    if (!document.isObject()) document = Json::Value(Json::objectValue);
    document[kEventsKey] = ShootPatternToEvents(pattern);
    if (json_.WriteJson(path, document) != 0) return false;
    patterns_[Index(gun)] = pattern;
    return true;
}

bool CShootStore::SaveBullet(const ShootBullet& bullet) {
    ShootPattern pattern = patterns_[Index(gun_)];
    pattern[Index(bullet_)] = ClampShootBullet(bullet);
    return Write(gun_, pattern);
}

bool CShootStore::ResetGun() {
    const std::string path = UserPath(gun_);
    if (path.empty()) return false;
    // The factory file is taken whole when it is an event file; a missing or
    // broken one leaves empty bullets, never an empty file.
    Json::Value factory = defaultFolder_.empty() ? Json::Value() : json_.ReadJson(DefaultPath(gun_));
    if (!IsMacroEventFile(factory)) factory = Json::Value(Json::objectValue);
    factory[kEventsKey] = ShootPatternToEvents(ShootPatternFromDocument(factory));
    if (json_.WriteJson(path, factory) != 0) return false;
    patterns_[Index(gun_)] = ShootPatternFromDocument(factory);
    return true;
}

bool CShootStore::ImportGun(const std::string& path) {
    if (userFolder_.empty()) return false;
    const Json::Value document = json_.ReadJson(path);
    if (!IsMacroEventFile(document)) return false;
    return Write(gun_, ShootPatternFromDocument(document));
}

bool CShootStore::ExportGun(const std::string& path) const {
    Json::Value document(Json::objectValue);
    document[kEventsKey] = ShootPatternToEvents(patterns_[Index(gun_)]);
    return json_.WriteJson(path, document) == 0;
}

}  // namespace r88
