/*
 * Drives one ALSA card's microphone (the capture line) and side-tone (the playback line) through
 * both alsa-lib's simple mixer and its hctl controls. Open loads the simple mixer, obtains the
 * hctl handle in non-blocking mode, and then FindElements picks a volume and a switch element for
 * each line and records the names of their controls. Every getter and setter first calls Present,
 * which checks gone_, reads the card's usbid again, and takes in pending events. gone_ is set by
 * Present, by Checked and by the element callback, and is never cleared, so once the card is lost
 * every later call returns false. A control found by name is read and written directly, and
 * without one the simple mixer's cached values are used.
 */
#include "soundlib/alsa_mixer.h"

#include <alsa/asoundlib.h>

#include <cerrno>
#include <climits>
#include <initializer_list>
#include <string_view>

#include "platform/trace.h"
#include "soundlib/kept_state.h"

namespace r88 {

namespace {

// NameIs requires an exact match, while NameHas below accepts the part anywhere in the name.
bool NameIs(snd_mixer_elem_t* elem, std::string_view name) {
    return name == snd_mixer_selem_get_name(elem);
}

bool NameHas(snd_mixer_elem_t* elem, std::string_view part) {
    return std::string_view(snd_mixer_selem_get_name(elem)).find(part) != std::string_view::npos;
}

// Answers of a control device that is no longer there.
bool MeansGone(int rc) {
    // These error codes are treated as a vanished card. Any other failure is only traced.
    return rc == -ENODEV || rc == -ENXIO || rc == -EBADFD || rc == -ESHUTDOWN;
}

// Callers pass a non-empty folder, which back() needs. A '/' is added only when the folder lacks
// one.
std::string Joined(const std::string& folder, const std::string& name) {
    std::string path = folder;
    if (path.back() != '/') path += '/';
    return path + name;
}

}  // namespace

std::unique_ptr<AlsaMixer> AlsaMixer::Open(const std::string& device) {
    snd_mixer_t* mixer = nullptr;
    if (snd_mixer_open(&mixer, 0) < 0) return nullptr;
    // On any failure the handle opened above is closed before returning.
    if (snd_mixer_attach(mixer, device.c_str()) < 0 ||
        snd_mixer_selem_register(mixer, nullptr, nullptr) < 0 || snd_mixer_load(mixer) < 0) {
        snd_mixer_close(mixer);
        return nullptr;
    }
    // From here on the destructor closes mixer_, so a later failure only needs to drop `result`.
    std::unique_ptr<AlsaMixer> result(new AlsaMixer(mixer, device));
    // Events are taken in before each call; none waiting must not block.
    if (snd_mixer_get_hctl(mixer, device.c_str(), &result->hctl_) < 0 ||
        snd_hctl_nonblock(result->hctl_, 1) < 0) {
        return nullptr;
    }
    // Must come after hctl_ is set, because ControlOf looks up controls through it.
    result->FindElements();
    return result;
}

AlsaMixer::AlsaMixer(snd_mixer_t* mixer, std::string device) : mixer_(mixer), device_(std::move(device)) {}

AlsaMixer::~AlsaMixer() {
    snd_mixer_close(mixer_);
}

void AlsaMixer::WatchUsbId(std::string usbIdPath, UsbId id) {
    usbIdPath_ = std::move(usbIdPath);
    usbId_ = id;
}

void AlsaMixer::FindElements() {
    // A USB headset names its microphone "Mic" (capture level and switch; its
    // playback level and switch are the side-tone); other names are taken when
    // the card has no "Mic".
    auto pick = [this](auto has, std::initializer_list<std::string_view> names, bool anyName) {
        // The first pass tries the listed names in order. The second pass takes the first active
        // element with the capability, whatever its name when anyName is true, and otherwise only
        // a name containing "Mic". For example, a card whose only capture volume is "Headset" gets
        // that element in the first pass.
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
    // The volume element is reused as the switch when it also has a capture switch, so both
    // usually refer to the same element.
    switch_[0] = volume_[0] != nullptr && capSw(volume_[0])
                     ? volume_[0]
                     : pick(capSw, {"Mic", "Headset", "Capture"}, true);
    // Only a microphone's playback element is a side-tone; the speaker's is not.
    volume_[1] = pick(playVol, {"Sidetone", "Mic"}, false);
    switch_[1] =
        volume_[1] != nullptr && playSw(volume_[1]) ? volume_[1] : pick(playSw, {"Sidetone", "Mic"}, false);

    for (int i = 0; i < 2; ++i) {
        const bool capture = i == 0;
        // An empty control name means no control of the expected name was found, and later calls
        // use the cached simple-mixer path for this line.
        if (volume_[i] != nullptr) volumeControl_[i] = ControlOf(volume_[i], capture, "Volume");
        if (switch_[i] != nullptr) switchControl_[i] = ControlOf(switch_[i], capture, "Switch");
        // An element taken away under us leaves pointers that must not be used.
        for (snd_mixer_elem_t* e : {volume_[i], switch_[i]}) {
            if (e == nullptr) continue;
            // The private pointer lets the static ElementEvent find this mixer. The callbacks live
            // as long as mixer_, which the destructor closes.
            snd_mixer_elem_set_callback(e, &AlsaMixer::ElementEvent);
            snd_mixer_elem_set_callback_private(e, this);
        }
    }
}

int AlsaMixer::ElementEvent(snd_mixer_elem_t* elem, unsigned int mask) {
    // The REMOVE mask is an all-bits value, so it is compared for equality, while an INFO change
    // is tested as a bit.
    if (mask == SND_CTL_EVENT_MASK_REMOVE || (mask & SND_CTL_EVENT_MASK_INFO) != 0) {
        auto* self = static_cast<AlsaMixer*>(snd_mixer_elem_get_callback_private(elem));
        // Only the first change is traced. Later events find gone_ already set.
        if (self != nullptr && !self->gone_) {
            TraceF("sound card %s: its mixer changed under us; looked for again\n", self->device_.c_str());
            self->gone_ = true;
        }
    }
    // Returning 0 lets snd_mixer_handle_events go on with the other events.
    return 0;
}

std::string AlsaMixer::ControlOf(snd_mixer_elem_t* elem, bool capture, const char* kind) const {
    const std::string name = snd_mixer_selem_get_name(elem);
    // For example, element "Mic" on the capture line tries "Mic Capture Volume" first and then
    // "Mic Volume".
    const std::string candidates[] = {
        name + (capture ? " Capture " : " Playback ") + kind,
        name + " " + kind,
    };
    for (const std::string& candidate : candidates) {
        if (FindControl(candidate, elem) != nullptr) return candidate;
    }
    return {};
}

snd_hctl_elem_t* AlsaMixer::FindControl(const std::string& name, snd_mixer_elem_t* elem) const {
    snd_ctl_elem_id_t* id = nullptr;
    snd_ctl_elem_id_alloca(&id);
    snd_ctl_elem_id_set_interface(id, SND_CTL_ELEM_IFACE_MIXER);
    snd_ctl_elem_id_set_name(id, name.c_str());
    // Uses the element's index, so two controls with the same name are told apart.
    snd_ctl_elem_id_set_index(id, snd_mixer_selem_get_index(elem));
    return snd_hctl_find_elem(hctl_, id);
}

// Returns rc unchanged, so callers can test it in place. Only the first loss of the card is traced
// as such, and other failures are traced each time without setting gone_.
int AlsaMixer::Checked(int rc, const char* what) {
    if (rc < 0 && MeansGone(rc) && !gone_) {
        TraceF("sound card %s: %s answered %s; the card is gone\n", device_.c_str(), what, snd_strerror(rc));
        gone_ = true;
    } else if (rc < 0) {
        TraceF("sound card %s: %s failed: %s\n", device_.c_str(), what, snd_strerror(rc));
    }
    return rc;
}

bool AlsaMixer::Present() {
    if (gone_) return false;
    if (!usbIdPath_.empty()) {
        const auto id = ReadUsbId(usbIdPath_);
        // Another device that received the same card number shows a different or unreadable usbid,
        // and this mixer then stops for good.
        if (!id || !(*id == usbId_)) {
            TraceF("sound card %s: no longer the headset's card\n", device_.c_str());
            gone_ = true;
            return false;
        }
    }
    // Takes in changes made by others (another mixer program) and hears of
    // a card that went away.
    const int rc = snd_mixer_handle_events(mixer_);
    if (rc < 0) {
        TraceF("sound card %s: its events answered %s; the card is gone\n", device_.c_str(),
               snd_strerror(rc));
        gone_ = true;
    }
    // gone_ is read again because the event callbacks may have set it.
    return !gone_;
}

bool AlsaMixer::ReadControl(const std::string& name, snd_mixer_elem_t* elem, snd_ctl_elem_value_t* value,
                            long& min, long& max) {
    snd_hctl_elem_t* control = FindControl(name, elem);
    if (control == nullptr) return false;
    snd_ctl_elem_info_t* info = nullptr;
    snd_ctl_elem_info_alloca(&info);
    if (Checked(snd_hctl_elem_info(control, info), "reading a control's range") < 0) return false;
    const snd_ctl_elem_type_t type = snd_ctl_elem_info_get_type(info);
    // A boolean control is given the range 0..1, so switches and volumes share this path.
    if (type == SND_CTL_ELEM_TYPE_BOOLEAN) {
        min = 0;
        max = 1;
    } else if (type == SND_CTL_ELEM_TYPE_INTEGER) {
        min = snd_ctl_elem_info_get_min(info);
        max = snd_ctl_elem_info_get_max(info);
    } else {
        TraceF("sound card %s: %s is of an unexpected type\n", device_.c_str(), name.c_str());
        return false;
    }
    // Refused because callers receive an int32 range. An inverted range is refused too.
    if (min > max || min < INT32_MIN || max > INT32_MAX) {
        TraceF("sound card %s: %s answered the range %ld..%ld\n", device_.c_str(), name.c_str(), min, max);
        return false;
    }
    return Checked(snd_hctl_elem_read(control, value), "reading a control") >= 0;
}

bool AlsaMixer::Range(MixerLine line, MixerRange& range) {
    snd_mixer_elem_t* e = volume_[Index(line)];
    if (e == nullptr || !Present()) return false;
    if (volumeControl_[Index(line)].empty()) return CachedRange(line, range);
    long min = 0;
    long max = 0;
    snd_ctl_elem_value_t* value = nullptr;
    snd_ctl_elem_value_alloca(&value);
    if (!ReadControl(volumeControl_[Index(line)], e, value, min, max)) return false;
    // The control path always reports a step of 1.
    range = MixerRange{static_cast<std::int32_t>(min), static_cast<std::int32_t>(max), 1};
    return true;
}

bool AlsaMixer::Volume(MixerLine line, std::int32_t& result) {
    snd_mixer_elem_t* e = volume_[Index(line)];
    if (e == nullptr || !Present()) return false;
    if (volumeControl_[Index(line)].empty()) return CachedVolume(line, result);
    long min = 0;
    long max = 0;
    snd_ctl_elem_value_t* value = nullptr;
    snd_ctl_elem_value_alloca(&value);
    if (!ReadControl(volumeControl_[Index(line)], e, value, min, max)) return false;
    // Only channel 0 is read, and a value outside the control's own range is refused.
    const long v = snd_ctl_elem_value_get_integer(value, 0);
    if (v < min || v > max) {
        TraceF("sound card %s: a volume of %ld outside %ld..%ld refused\n", device_.c_str(), v, min, max);
        return false;
    }
    result = static_cast<std::int32_t>(v);
    return true;
}

// A mixer element whose control goes by another name than ours: what
// alsa-lib holds of it, brought up to date by the events Present took in.
bool AlsaMixer::CachedRange(MixerLine line, MixerRange& range) {
    // Reached only from Range, after the element was checked to be non-null and Present passed.
    snd_mixer_elem_t* e = volume_[Index(line)];
    long min = 0;
    long max = 0;
    const int rc = line == MixerLine::Capture ? snd_mixer_selem_get_capture_volume_range(e, &min, &max)
                                              : snd_mixer_selem_get_playback_volume_range(e, &min, &max);
    if (rc < 0 || min > max || min < INT32_MIN || max > INT32_MAX) return false;
    range = MixerRange{static_cast<std::int32_t>(min), static_cast<std::int32_t>(max), 1};
    return true;
}

bool AlsaMixer::CachedVolume(MixerLine line, std::int32_t& value) {
    snd_mixer_elem_t* e = volume_[Index(line)];
    long v = 0;
    // Reads only SND_MIXER_SCHN_MONO, alsa-lib's first channel.
    const int rc = line == MixerLine::Capture
                       ? snd_mixer_selem_get_capture_volume(e, SND_MIXER_SCHN_MONO, &v)
                       : snd_mixer_selem_get_playback_volume(e, SND_MIXER_SCHN_MONO, &v);
    if (rc < 0 || v < INT32_MIN || v > INT32_MAX) return false;
    value = static_cast<std::int32_t>(v);
    return true;
}

bool AlsaMixer::CachedSwitch(MixerLine line, bool& on) {
    snd_mixer_elem_t* e = switch_[Index(line)];
    int v = 0;
    const int rc = line == MixerLine::Capture
                       ? snd_mixer_selem_get_capture_switch(e, SND_MIXER_SCHN_MONO, &v)
                       : snd_mixer_selem_get_playback_switch(e, SND_MIXER_SCHN_MONO, &v);
    if (rc < 0) return false;
    on = v != 0;
    return true;
}

bool AlsaMixer::SetVolume(MixerLine line, std::int32_t value) {
    snd_mixer_elem_t* e = volume_[Index(line)];
    if (e == nullptr || !Present()) return false;
    // On the control path the value goes to every channel of the control. Otherwise the simple
    // mixer's set-all call does the same.
    if (!volumeControl_[Index(line)].empty()) return WriteControl(volumeControl_[Index(line)], e, value);
    return Checked(line == MixerLine::Capture ? snd_mixer_selem_set_capture_volume_all(e, value)
                                              : snd_mixer_selem_set_playback_volume_all(e, value),
                   "setting a volume") >= 0;
}

bool AlsaMixer::Switch(MixerLine line, bool& on) {
    snd_mixer_elem_t* e = switch_[Index(line)];
    if (e == nullptr || !Present()) return false;
    if (switchControl_[Index(line)].empty()) return CachedSwitch(line, on);
    long min = 0;
    long max = 0;
    snd_ctl_elem_value_t* value = nullptr;
    snd_ctl_elem_value_alloca(&value);
    if (!ReadControl(switchControl_[Index(line)], e, value, min, max)) return false;
    const long v = snd_ctl_elem_value_get_integer(value, 0);
    // Only 0 and 1 are accepted from a switch.
    if (v != 0 && v != 1) {
        TraceF("sound card %s: a switch answered %ld; refused\n", device_.c_str(), v);
        return false;
    }
    on = v != 0;
    return true;
}

bool AlsaMixer::SetSwitch(MixerLine line, bool on) {
    snd_mixer_elem_t* e = switch_[Index(line)];
    if (e == nullptr || !Present()) return false;
    if (!switchControl_[Index(line)].empty()) return WriteControl(switchControl_[Index(line)], e, on ? 1 : 0);
    return Checked(line == MixerLine::Capture ? snd_mixer_selem_set_capture_switch_all(e, on ? 1 : 0)
                                              : snd_mixer_selem_set_playback_switch_all(e, on ? 1 : 0),
                   "setting a switch") >= 0;
}

// Written to the card's control itself: alsa-lib's simple mixer skips a write
// of the value it believes the card holds, which after a refused write is not
// what the card holds.
bool AlsaMixer::WriteControl(const std::string& name, snd_mixer_elem_t* elem, long value) {
    snd_hctl_elem_t* control = FindControl(name, elem);
    if (control == nullptr) return false;
    snd_ctl_elem_info_t* info = nullptr;
    snd_ctl_elem_info_alloca(&info);
    if (Checked(snd_hctl_elem_info(control, info), "reading a control's range") < 0) return false;
    snd_ctl_elem_value_t* values = nullptr;
    snd_ctl_elem_value_alloca(&values);
    const unsigned int channels = snd_ctl_elem_info_get_count(info);
    // Capped at 128 because an ALSA element value holds at most 128 integers.
    for (unsigned int channel = 0; channel < channels && channel < 128; ++channel)
        snd_ctl_elem_value_set_integer(values, channel, value);
    return Checked(snd_hctl_elem_write(control, values), "writing a control") >= 0;
}

// Opens the card's mixer, ties it to the card's usbid so that a reused card number is noticed, and
// pairs it with a state store. An empty state folder gives the store empty paths. A former path is
// passed only when it differs from the current name.
std::unique_ptr<SoundCard> MakeAlsaHeadset(const AlsaHeadsetCard& card, const std::string& stateFolder) {
    auto mixer = AlsaMixer::Open(card.device);
    if (!mixer) {
        TraceF("sound card %s: cannot open its mixer\n", card.device.c_str());
        return nullptr;
    }
    if (!card.usbIdPath.empty()) mixer->WatchUsbId(card.usbIdPath, card.usbId);
    std::string path;
    std::string former;
    if (!stateFolder.empty()) {
        path = Joined(stateFolder, card.stateName);
        if (card.formerStateName != card.stateName) former = Joined(stateFolder, card.formerStateName);
    }
    return std::make_unique<SoundCard>(std::make_unique<SoundStateStore>(path, former), std::move(mixer));
}

}  // namespace r88
