/*
 * Works out the session type and desktop from environment variables read through a lookup
 * function, so callers can pass their own. CurrentSessionKind reads the process's real environment
 * once and caches the result.
 */
#include "platform/session_kind.h"

#include <cstdlib>
#include <string_view>

namespace r88 {
namespace {

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Folds ASCII letters only; other bytes must match exactly.
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// Scans the colon-separated entries in order and returns on the first GNOME or KDE entry:
// "KDE:GNOME" gives Plasma, and an empty entry as in "::KDE" is skipped.
DesktopKind DesktopFrom(std::string_view list) {
    while (!list.empty()) {
        const std::size_t colon = list.find(':');
        const std::string_view entry = list.substr(0, colon);
        if (EqualsNoCase(entry, "GNOME") || EqualsNoCase(entry, "GNOME-Classic") ||
            EqualsNoCase(entry, "GNOME-Flashback"))
            return DesktopKind::kGnome;
        if (EqualsNoCase(entry, "KDE")) return DesktopKind::kPlasma;
        if (colon == std::string_view::npos) break;
        list.remove_prefix(colon + 1);
    }
    return DesktopKind::kOther;
}

}  // namespace

SessionKind SessionKindFrom(const EnvironmentLookup& lookup) {
    SessionKind kind;
    const std::string sessionType = lookup("XDG_SESSION_TYPE");
    // Wayland is tested first, so a session with both WAYLAND_DISPLAY and DISPLAY counts as
    // Wayland.
    if (EqualsNoCase(sessionType, "wayland") || !lookup("WAYLAND_DISPLAY").empty())
        kind.type = SessionType::kWayland;
    else if (!lookup("DISPLAY").empty() || EqualsNoCase(sessionType, "x11"))
        kind.type = SessionType::kX11;
    kind.desktop = DesktopFrom(lookup("XDG_CURRENT_DESKTOP"));
    return kind;
}

const SessionKind& CurrentSessionKind() {
    // A function-local static is initialized once, even under concurrent first calls; later
    // changes to the environment are not seen.
    static const SessionKind kind = SessionKindFrom([](const char* name) {
        const char* value = std::getenv(name);
        return std::string(value != nullptr ? value : "");
    });
    return kind;
}

const char* SessionTypeName(SessionType type) {
    switch (type) {
        case SessionType::kWayland: return "wayland";
        case SessionType::kX11: return "x11";
        case SessionType::kNone: break;
    }
    return "none";
}

const char* DesktopKindName(DesktopKind desktop) {
    switch (desktop) {
        case DesktopKind::kGnome: return "gnome";
        case DesktopKind::kPlasma: return "plasma";
        case DesktopKind::kOther: break;
    }
    return "other";
}

}  // namespace r88
