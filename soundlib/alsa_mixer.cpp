#include "soundlib/alsa_mixer.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdio>
#include <fstream>
#include <optional>

#include "soundlib/kept_state.h"

namespace r88 {

namespace {

// First line of a small text file under /proc, "" when absent.
std::string FirstLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    if (!in) return line;
    char buffer[128] = {};
    in.getline(buffer, sizeof buffer);
    line = buffer;
    return line;
}

bool ParseHex16(std::string_view text, std::uint16_t& value) {
    if (text.empty() || text.size() > 4) return false;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    return ec == std::errc() && ptr == text.data() + text.size();
}

std::optional<UsbId> ParseUsbId(std::string_view text) {
    const std::size_t colon = text.find(':');
    UsbId id;
    if (colon == std::string_view::npos || !ParseHex16(text.substr(0, colon), id.vendor) ||
        !ParseHex16(text.substr(colon + 1), id.product)) {
        return std::nullopt;
    }
    return id;
}

std::string Hex4(std::uint16_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "%04x", value);
    return text;
}

// Letters, digits, '-' and '_' only, so that a card's id names a file safely.
std::string PlainName(std::string_view text) {
    std::string name;
    for (const char c : text.substr(0, 32)) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '_';
        name += plain ? c : '_';
    }
    return name;
}

bool NameIs(snd_mixer_elem_t* elem, std::string_view name) {
    return name == snd_mixer_selem_get_name(elem);
}

bool NameHas(snd_mixer_elem_t* elem, std::string_view part) {
    return std::string_view(snd_mixer_selem_get_name(elem)).find(part) != std::string_view::npos;
}

}  // namespace

std::vector<UsbId> ParseUsbIds(std::string_view text) {
    std::vector<UsbId> ids;
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        if (const auto id = ParseUsbId(text.substr(0, comma))) ids.push_back(*id);
        text.remove_prefix(comma == std::string_view::npos ? text.size() : comma + 1);
    }
    return ids;
}

std::vector<AlsaHeadsetCard> FindAlsaHeadsetCards(std::span<const UsbId> wanted,
                                                  const std::string& procRoot) {
    std::vector<AlsaHeadsetCard> cards;
    int index = -1;
    while (snd_card_next(&index) == 0 && index >= 0) {
        const std::string folder = procRoot + "/asound/card" + std::to_string(index) + "/";
        const auto id = ParseUsbId(FirstLine(folder + "usbid"));
        if (!id || std::find(wanted.begin(), wanted.end(), *id) == wanted.end()) continue;
        AlsaHeadsetCard card;
        card.index = index;
        card.device = "hw:" + std::to_string(index);
        card.stateName = "card-" + Hex4(id->vendor) + "-" + Hex4(id->product) + "-" +
                         PlainName(FirstLine(folder + "id")) + ".state";
        cards.push_back(std::move(card));
    }
    return cards;
}

std::unique_ptr<AlsaMixer> AlsaMixer::Open(const std::string& device) {
    snd_mixer_t* mixer = nullptr;
    if (snd_mixer_open(&mixer, 0) < 0) return nullptr;
    if (snd_mixer_attach(mixer, device.c_str()) < 0 ||
        snd_mixer_selem_register(mixer, nullptr, nullptr) < 0 || snd_mixer_load(mixer) < 0) {
        snd_mixer_close(mixer);
        return nullptr;
    }
    std::unique_ptr<AlsaMixer> result(new AlsaMixer(mixer));
    result->FindElements();
    return result;
}

AlsaMixer::AlsaMixer(snd_mixer_t* mixer) : mixer_(mixer) {}

AlsaMixer::~AlsaMixer() {
    snd_mixer_close(mixer_);
}

void AlsaMixer::FindElements() {
    // A USB headset names its microphone "Mic" (capture level and switch; its
    // playback level and switch are the side-tone); other names are taken when
    // the card has no "Mic".
    auto pick = [this](auto has, std::initializer_list<std::string_view> names, bool anyName) {
        for (const auto name : names) {
            for (auto* e = snd_mixer_first_elem(mixer_); e != nullptr; e = snd_mixer_elem_next(e)) {
                if (snd_mixer_selem_is_active(e) && has(e) && NameIs(e, name)) return e;
            }
        }
        for (auto* e = snd_mixer_first_elem(mixer_); e != nullptr; e = snd_mixer_elem_next(e)) {
            if (snd_mixer_selem_is_active(e) && has(e) && (anyName || NameHas(e, "Mic"))) return e;
        }
        return static_cast<snd_mixer_elem_t*>(nullptr);
    };
    const auto capVol = [](snd_mixer_elem_t* e) { return snd_mixer_selem_has_capture_volume(e) != 0; };
    const auto capSw = [](snd_mixer_elem_t* e) { return snd_mixer_selem_has_capture_switch(e) != 0; };
    const auto playVol = [](snd_mixer_elem_t* e) { return snd_mixer_selem_has_playback_volume(e) != 0; };
    const auto playSw = [](snd_mixer_elem_t* e) { return snd_mixer_selem_has_playback_switch(e) != 0; };

    volume_[0] = pick(capVol, {"Mic", "Headset", "Capture"}, true);
    switch_[0] = volume_[0] != nullptr && capSw(volume_[0])
                     ? volume_[0]
                     : pick(capSw, {"Mic", "Headset", "Capture"}, true);
    // Only a microphone's playback element is a side-tone; the speaker's is not.
    volume_[1] = pick(playVol, {"Sidetone", "Mic"}, false);
    switch_[1] =
        volume_[1] != nullptr && playSw(volume_[1]) ? volume_[1] : pick(playSw, {"Sidetone", "Mic"}, false);
}

void AlsaMixer::Refresh() {
    // Take in changes made by others (another mixer program) since the last call.
    snd_mixer_handle_events(mixer_);
}

bool AlsaMixer::Range(MixerLine line, MixerRange& range) {
    snd_mixer_elem_t* e = volume_[Index(line)];
    if (e == nullptr) return false;
    long min = 0;
    long max = 0;
    const int rc = line == MixerLine::Capture ? snd_mixer_selem_get_capture_volume_range(e, &min, &max)
                                              : snd_mixer_selem_get_playback_volume_range(e, &min, &max);
    if (rc < 0 || min > max || min < INT32_MIN || max > INT32_MAX) return false;
    range = MixerRange{static_cast<std::int32_t>(min), static_cast<std::int32_t>(max), 1};
    return true;
}

bool AlsaMixer::Volume(MixerLine line, std::int32_t& value) {
    snd_mixer_elem_t* e = volume_[Index(line)];
    if (e == nullptr) return false;
    Refresh();
    long v = 0;
    const int rc = line == MixerLine::Capture
                       ? snd_mixer_selem_get_capture_volume(e, SND_MIXER_SCHN_MONO, &v)
                       : snd_mixer_selem_get_playback_volume(e, SND_MIXER_SCHN_MONO, &v);
    if (rc < 0 || v < INT32_MIN || v > INT32_MAX) return false;
    value = static_cast<std::int32_t>(v);
    return true;
}

bool AlsaMixer::SetVolume(MixerLine line, std::int32_t value) {
    snd_mixer_elem_t* e = volume_[Index(line)];
    if (e == nullptr) return false;
    return (line == MixerLine::Capture ? snd_mixer_selem_set_capture_volume_all(e, value)
                                       : snd_mixer_selem_set_playback_volume_all(e, value)) >= 0;
}

bool AlsaMixer::Switch(MixerLine line, bool& on) {
    snd_mixer_elem_t* e = switch_[Index(line)];
    if (e == nullptr) return false;
    Refresh();
    int v = 0;
    const int rc = line == MixerLine::Capture
                       ? snd_mixer_selem_get_capture_switch(e, SND_MIXER_SCHN_MONO, &v)
                       : snd_mixer_selem_get_playback_switch(e, SND_MIXER_SCHN_MONO, &v);
    if (rc < 0) return false;
    on = v != 0;
    return true;
}

bool AlsaMixer::SetSwitch(MixerLine line, bool on) {
    snd_mixer_elem_t* e = switch_[Index(line)];
    if (e == nullptr) return false;
    return (line == MixerLine::Capture ? snd_mixer_selem_set_capture_switch_all(e, on ? 1 : 0)
                                       : snd_mixer_selem_set_playback_switch_all(e, on ? 1 : 0)) >= 0;
}

std::unique_ptr<SoundCard> MakeAlsaHeadset(const AlsaHeadsetCard& card, const std::string& stateFolder) {
    auto mixer = AlsaMixer::Open(card.device);
    if (!mixer) return nullptr;
    std::string path;
    if (!stateFolder.empty()) {
        path = stateFolder;
        if (path.back() != '/') path += '/';
        path += card.stateName;
    }
    return std::make_unique<SoundCard>(std::make_unique<SoundStateStore>(path), std::move(mixer));
}

}  // namespace r88
