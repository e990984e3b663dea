#pragma once
// Finding the headset's USB sound cards among ALSA's cards, and telling the
// unit apart: each card's USB ids, serial number and port path.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace r88 {

struct UsbId {
    std::uint16_t vendor = 0;
    std::uint16_t product = 0;
    bool operator==(const UsbId&) const = default;
};

// "0d8c:01da,..." → the ids; malformed items are skipped.
std::vector<UsbId> ParseUsbIds(std::string_view text);
// One "vvvv:pppp" id.
std::optional<UsbId> ParseUsbId(std::string_view text);

// Where the cards are listed and how their control devices are named; tests
// point it at a folder of their own and an ALSA control plugin.
struct AlsaCardSearch {
    std::string cardListRoot = "/proc";  // holds asound/cardN/usbid and id
    std::string deviceRoot = "/sys";     // holds class/sound/cardN/device
    std::string controlName = "hw:{}";   // "{}" stands for the card's number
};

struct AlsaHeadsetCard {
    int index = -1;
    UsbId usbId;
    std::string device;     // the control device's name, "hw:N"
    std::string usbIdPath;  // read again to tell that card N is still this card
    // File names of its kept state: this unit's (by USB serial number, else
    // by USB port path) and the one an earlier version kept per card.
    std::string stateName;
    std::string formerStateName;
};

// The cards whose USB ids are among `wanted`, by card number.
std::vector<AlsaHeadsetCard> FindAlsaHeadsetCards(std::span<const UsbId> wanted,
                                                  const AlsaCardSearch& search = {});

// The USB ids a card's usbid file names now, if any.
std::optional<UsbId> ReadUsbId(const std::string& usbIdPath);

}  // namespace r88
