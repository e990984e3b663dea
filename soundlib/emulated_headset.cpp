/*
 * Backs the emulated mixer with four kept integer settings, two volumes and two switches, and
 * builds a card from a state store, that mixer and a list of property sets that must fail. The
 * mixer only holds a reference, so the store has to stay alive as long as the mixer does.
 */
#include "soundlib/emulated_headset.h"

#include <vector>

namespace r88 {

namespace {

constexpr std::string_view VolumeKey(MixerLine line) {
    return line == MixerLine::Capture ? "mixer.capture.volume" : "mixer.monitor.volume";
}

constexpr std::string_view SwitchKey(MixerLine line) {
    return line == MixerLine::Capture ? "mixer.capture.switch" : "mixer.monitor.switch";
}

// Empty items are skipped, so "a,,b," gives {"a", "b"}, and each byte is widened to one char16_t
// on its own.
std::vector<std::u16string> SplitNames(std::string_view list) {
    std::vector<std::u16string> names;
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        const std::string_view name = list.substr(0, comma);
        if (!name.empty()) names.emplace_back(name.begin(), name.end());
        list.remove_prefix(comma == std::string_view::npos ? list.size() : comma + 1);
    }
    return names;
}

}  // namespace

EmulatedMixer::EmulatedMixer(SoundStateStore& state) : state_(state) {
    // A fresh headset: microphone on at its middle level, side-tone off.
    const MixerRange c = kEmulatedCaptureRange;
    const MixerRange m = kEmulatedMonitorRange;
    // Integer midpoints: the capture level starts at (-96 + 96) / 2 = 0 and the monitor level at
    // (0 + 31) / 2 = 15.
    state_.Declare(VolumeKey(MixerLine::Capture), c.min, c.max, (c.min + c.max) / 2);
    state_.Declare(SwitchKey(MixerLine::Capture), 0, 1, 1);
    state_.Declare(VolumeKey(MixerLine::Monitor), m.min, m.max, (m.min + m.max) / 2);
    state_.Declare(SwitchKey(MixerLine::Monitor), 0, 1, 0);
}

bool EmulatedMixer::Range(MixerLine line, MixerRange& range) {
    range = line == MixerLine::Capture ? kEmulatedCaptureRange : kEmulatedMonitorRange;
    return true;
}

bool EmulatedMixer::Volume(MixerLine line, std::int32_t& value) {
    value = state_.Get(VolumeKey(line));
    return true;
}

bool EmulatedMixer::SetVolume(MixerLine line, std::int32_t value) {
    // The store's answer is passed on unchanged, so a set fails exactly when the store refuses it.
    return state_.Set(VolumeKey(line), value);
}

bool EmulatedMixer::Switch(MixerLine line, bool& on) {
    on = state_.Get(SwitchKey(line)) != 0;
    return true;
}

bool EmulatedMixer::SetSwitch(MixerLine line, bool on) {
    return state_.Set(SwitchKey(line), on ? 1 : 0);
}

std::unique_ptr<SoundCard> MakeEmulatedHeadset(const std::string& stateFolder, std::string_view failSets) {
    std::string path;
    if (!stateFolder.empty()) {
        path = stateFolder;
        // A trailing '/' is added only when missing, so "/tmp/s" and "/tmp/s/" both give
        // "/tmp/s/emulated-headset.state". An empty folder leaves the path empty.
        if (path.back() != '/') path += '/';
        path += kEmulatedStateFileName;
    }
    auto state = std::make_unique<SoundStateStore>(path);
    // The mixer refers to *state, and moving the unique_ptr into the card does not move the store,
    // so that reference stays valid.
    auto mixer = std::make_unique<EmulatedMixer>(*state);
    auto card = std::make_unique<SoundCard>(std::move(state), std::move(mixer));
    card->FailSets(SplitNames(failSets));
    return card;
}

}  // namespace r88
