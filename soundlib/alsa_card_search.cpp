/*
 * Finds the headset's ALSA cards and works out the names of the files that keep each one's state.
 * It lists cardN entries under the card list root, sorts them by number, and reads each card's
 * usbid file. Cards whose ids are not in `wanted` are skipped. For each match it builds the
 * control device name from the pattern. The state file is named after the unit's USB serial number
 * when sysfs has one, then after its USB port path, and otherwise after the per-card name built
 * from the card's id file.
 */
#include "soundlib/alsa_card_search.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace r88 {

namespace fs = std::filesystem;

namespace {

// First line of a small text file under /proc or /sys, "" when absent.
std::string FirstLine(const fs::path& path) {
    // Returns "" when the file cannot be opened. A first line longer than 255 characters is cut
    // off.
    std::ifstream in(path);
    std::string line;
    if (!in) return line;
    char buffer[256] = {};
    in.getline(buffer, sizeof buffer);
    line = buffer;
    return line;
}

bool ParseHex16(std::string_view text, std::uint16_t& value) {
    // Takes one to four hex digits in either case, with no sign or "0x", and the parse must
    // consume the whole text. For example, "0d8c" gives 0x0d8c, while "0d8cz" and "10000" are
    // refused.
    if (text.empty() || text.size() > 4) return false;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    return ec == std::errc() && ptr == text.data() + text.size();
}

std::string Hex4(std::uint16_t value) {
    char text[8];
    // Lowercase and zero-padded to four digits, so 0x1a becomes "001a".
    std::snprintf(text, sizeof text, "%04x", value);
    return text;
}

// Letters, digits, '-' and '_' only, so that a card's id names a file safely.
std::string PlainName(std::string_view text, std::size_t limit) {
    std::string name;
    // Cuts the text to `limit` characters first and then replaces each other character with '_',
    // so "A b" becomes "A_b" with its length unchanged.
    for (const char c : text.substr(0, limit)) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '_';
        name += plain ? c : '_';
    }
    return name;
}

// "card3" → 3; anything else (the id links beside them, "cards") → -1.
int CardNumber(std::string_view name) {
    // A length of 5 to 8 allows one to four digits after "card". Any non-digit tail, such as in
    // "cards", makes from_chars stop short and the name is refused.
    if (name.size() < 5 || name.size() > 8 || name.substr(0, 4) != "card") return -1;
    int index = -1;
    const auto [ptr, ec] = std::from_chars(name.data() + 4, name.data() + name.size(), index);
    return ec == std::errc() && ptr == name.data() + name.size() ? index : -1;
}

// A USB device's port path as the kernel names it: "1-1", "3-2.4".
bool IsUsbPortPath(std::string_view name) {
    const std::size_t dash = name.find('-');
    // Refuses a name with no dash, a leading or trailing dash, or more than 32 characters.
    if (dash == 0 || dash == std::string_view::npos || dash + 1 == name.size() || name.size() > 32) {
        return false;
    }
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return (c >= '0' && c <= '9') || c == '-' || c == '.'; });
}

// Only the first "{}" is replaced. For example, "hw:{}" with 3 gives "hw:3", and a pattern without
// "{}" is returned unchanged.
std::string ControlName(const std::string& pattern, int index) {
    std::string name = pattern;
    const std::size_t at = name.find("{}");
    if (at != std::string::npos) name.replace(at, 2, std::to_string(index));
    return name;
}

// The kept state's file name of this unit: by its serial number, else by the
// USB port it is plugged into; "" when neither can be read.
std::string UnitStateName(const AlsaCardSearch& search, int index, UsbId id) {
    std::error_code ec;
    // The card's device link is resolved to the USB interface folder, whose parent is taken as the
    // USB device. A missing link gives "".
    const fs::path interface = fs::canonical(
        fs::path(search.deviceRoot) / "class/sound" / ("card" + std::to_string(index)) / "device", ec);
    if (ec) return {};
    const fs::path usbDevice = interface.parent_path();
    const std::string prefix = "headset-" + Hex4(id.vendor) + "-" + Hex4(id.product) + "-";
    const std::string serial = PlainName(FirstLine(usbDevice / "serial"), 64);
    // For example, vendor 0x1234, product 0x0001 and serial "AB 1" give
    // "headset-1234-0001-sn-AB_1.state".
    if (!serial.empty()) return prefix + "sn-" + serial + ".state";
    const std::string port = usbDevice.filename().string();
    // Used only when the device folder's own name looks like a port path, such as "3-2.4".
    if (IsUsbPortPath(port)) return prefix + "port-" + PlainName(port, 32) + ".state";
    return {};
}

}  // namespace

std::optional<UsbId> ParseUsbId(std::string_view text) {
    const std::size_t colon = text.find(':');
    UsbId id;
    // Both halves must parse. For example, "0d8c:01da:x" fails because the product half is
    // "01da:x".
    if (colon == std::string_view::npos || !ParseHex16(text.substr(0, colon), id.vendor) ||
        !ParseHex16(text.substr(colon + 1), id.product)) {
        return std::nullopt;
    }
    return id;
}

// Empty and malformed items, such as in "a,,0d8c:01da", are skipped without stopping the parse.
std::vector<UsbId> ParseUsbIds(std::string_view text) {
    std::vector<UsbId> ids;
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        if (const auto id = ParseUsbId(text.substr(0, comma))) ids.push_back(*id);
        text.remove_prefix(comma == std::string_view::npos ? text.size() : comma + 1);
    }
    return ids;
}

std::optional<UsbId> ReadUsbId(const std::string& usbIdPath) {
    return ParseUsbId(FirstLine(usbIdPath));
}

std::vector<AlsaHeadsetCard> FindAlsaHeadsetCards(std::span<const UsbId> wanted,
                                                  const AlsaCardSearch& search) {
    std::vector<int> numbers;
    std::error_code ec;
    // With the error-code overloads, a missing folder or an error during listing simply ends the
    // loop, leaving fewer or no cards.
    for (fs::directory_iterator it(fs::path(search.cardListRoot) / "asound", ec), end; !ec && it != end;
         it.increment(ec)) {
        const int index = CardNumber(it->path().filename().string());
        if (index >= 0) numbers.push_back(index);
    }
    // Sorted because directory order is not specified, so the cards come back in card-number
    // order.
    std::sort(numbers.begin(), numbers.end());

    std::vector<AlsaHeadsetCard> cards;
    for (const int index : numbers) {
        const fs::path folder = fs::path(search.cardListRoot) / "asound" / ("card" + std::to_string(index));
        AlsaHeadsetCard card;
        card.usbIdPath = (folder / "usbid").string();
        const auto id = ReadUsbId(card.usbIdPath);
        // Cards whose usbid cannot be read, or that are not wanted, are skipped.
        if (!id || std::find(wanted.begin(), wanted.end(), *id) == wanted.end()) continue;
        card.index = index;
        card.usbId = *id;
        card.device = ControlName(search.controlName, index);
        // Built from the card's ALSA id, which stays the same for a card whatever its serial
        // number or port.
        card.formerStateName = "card-" + Hex4(id->vendor) + "-" + Hex4(id->product) + "-" +
                               PlainName(FirstLine(folder / "id"), 32) + ".state";
        card.stateName = UnitStateName(search, index, *id);
        // When neither the serial number nor the port could be read, the unit's state falls back
        // to the per-card name.
        if (card.stateName.empty()) card.stateName = card.formerStateName;
        cards.push_back(std::move(card));
    }
    return cards;
}

}  // namespace r88
