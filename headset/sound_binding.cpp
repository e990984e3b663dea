/*
 * Drives the headset's sound properties through the loaded library's entry points. Start
 * initialises the library and calls Discover, which lists devices, picks one playback and one
 * capture record, reads their comma-separated feature lists and, in normalise mode, writes
 * fallbacks for properties that cannot be read. Every property get and set goes through Call,
 * which hands the library the chosen record, the property name and three owned buffers, and notes
 * whether the answer means the card went away. Answers come back as NUL-terminated UTF-16 decimal
 * text, which is checked strictly, parsed, then range-checked by ReadWhole or ReadPercent.
 * ReadCurrentValues gathers them into HeadsetSoundValues, and ApplySoundValues copies those into
 * the profile's settings.
 */
#include "headset/sound_binding.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/trace.h"

namespace r88 {

namespace {

// Maps a record kind to its slot in records_ and features_: playback 0, capture 1. Every other
// method indexes those arrays through here.
constexpr std::size_t Index(SoundRecordKind kind) {
    return kind == SoundRecordKind::kPlayback ? 0 : 1;
}

// The text up to its NUL inside `bytes`; nullopt without a NUL.
std::optional<std::u16string> TerminatedText(const std::byte* buffer, std::size_t bytes) {
    std::u16string text;
    // Walks the buffer in whole two-byte steps and copies each unit with memcpy, so an unaligned
    // buffer is never read as char16_t directly; a trailing odd byte is ignored. Example: 6 bytes
    // holding '1', '2', NUL give u"12"; 4 bytes holding '1', '2' give nullopt.
    for (std::size_t at = 0; at + sizeof(char16_t) <= bytes; at += sizeof(char16_t)) {
        char16_t c;
        std::memcpy(&c, buffer + at, sizeof c);
        if (c == u'\0') return text;
        text += c;
    }
    return std::nullopt;
}

// ASCII only: anything else cannot be part of a decimal number.
std::optional<std::string> Narrow(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char16_t c : text) {
        // An embedded NUL is refused as well as non-ASCII, so the narrowed text can never hide a
        // terminator.
        if (c == 0 || c > 0x7F) return std::nullopt;
        out += static_cast<char>(c);
    }
    return out;
}

// Accepts an optional sign, digits, and an optional point with more digits. Digits on both sides
// are counted together, so ".5" and "5." pass but "+", "." and "" fail. Anything left over, such
// as an exponent, "inf" or a space, stops i short of the end.
bool PlainDecimal(std::string_view s) {
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    }
    return digits > 0 && i == s.size();
}

std::optional<double> ParseDecimal(std::u16string_view text) {
    const auto narrow = Narrow(text);
    if (!narrow || !PlainDecimal(*narrow)) return std::nullopt;
    std::string_view s = *narrow;
    // from_chars does not take a leading '+', so it is dropped here once PlainDecimal has proved
    // the rest; '-' is left for from_chars to read.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    double value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The whole text must be consumed, and a result that is out of range or not finite is refused.
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Only spaces and tabs are stripped; feature items pass through here before parsing, so " 1\t"
// parses as 1.
std::u16string_view Trimmed(std::u16string_view s) {
    while (!s.empty() && (s.front() == u' ' || s.front() == u'\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == u' ' || s.back() == u'\t')) s.remove_suffix(1);
    return s;
}

// For trace messages only: ASCII units are copied and every other unit becomes '?', so the result
// is always plain ASCII.
std::string Utf8Name(const char16_t* property) {
    std::string name;
    for (const char16_t* p = property; *p != u'\0'; ++p) name += *p < 0x80 ? static_cast<char>(*p) : '?';
    return name;
}

// A whole number inside [min, max], or nullopt.
std::optional<std::int32_t> WholeIn(double value, std::int32_t min, std::int32_t max) {
    // Fractions and out-of-bounds values are refused before the cast, so the cast only sees whole
    // values in range. Example: 1.0 in [0,1] gives 1, while 0.5 and 3.0 give nullopt.
    if (value != std::floor(value) || value < min || value > max) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

// Bounds used when any 32-bit value is acceptable.
constexpr std::int32_t kInt32Min = INT32_MIN;
constexpr std::int32_t kInt32Max = INT32_MAX;
// The list is the library's own; far more devices than this means garbage.
constexpr std::int32_t kMaxSoundDevices = 256;

}  // namespace

// Appends the decimal digits of band to the prefix, one widened char at a time; band 10 appends
// '1' then '0'.
std::u16string EqSliderProperty(int band) {
    std::u16string name(kPropEqSliderPrefix);
    for (const char c : std::to_string(band)) name += static_cast<char16_t>(c);
    return name;
}

// The terminator must lie within bytes before the text is given to the strict decimal check.
std::optional<double> ParseSoundDecimal(const std::byte* text, std::size_t bytes) {
    const auto terminated = TerminatedText(text, bytes);
    if (!terminated) return std::nullopt;
    return ParseDecimal(*terminated);
}

void ApplySoundValues(const HeadsetSoundValues& values, HeadsetSystemSettings& settings) {
    auto& v = settings.values;
    // The profile keeps on/off, the reverse of muted: muted 1 is stored as 0, muted 0 as 1.
    if (values.microphone.muted) v[HeadsetSystemSettings::kMicInSelect] = *values.microphone.muted ? 0 : 1;
    if (values.microphone.scalarPercent)
        v[HeadsetSystemSettings::kMicInValue] = *values.microphone.scalarPercent;
    if (values.monitoring.muted)
        v[HeadsetSystemSettings::kMicMoniterSelect] = *values.monitoring.muted ? 0 : 1;
    if (values.monitoring.scalarPercent)
        v[HeadsetSystemSettings::kMicMoniterValue] = *values.monitoring.scalarPercent;
    if (values.magicEnabled) v[HeadsetSystemSettings::kMagicEnable] = *values.magicEnabled;
    // The library's selection counts from 0 and the profile's type from 1: selection 2 is stored
    // as 3.
    if (values.magicSelection) v[HeadsetSystemSettings::kMagicType] = *values.magicSelection + 1;
}

// The library receives only pointers to these buffers, never their sizes. Each one is allocated
// once at its size constant and reused by every call.
CSoundBinding::CSoundBinding(const SoundLibraryEntryPoints* entries, ISoundMessages& messages)
    : entries_(entries),
      messages_(messages),
      value_(new std::byte[kSoundValueBufferBytes]),
      second_(new std::byte[kSoundValueBufferBytes]),
      featureText_(new std::byte[kSoundFeatureBufferBytes]) {}

const std::optional<SoundDeviceRecord>& CSoundBinding::Record(SoundRecordKind kind) const {
    return records_[Index(kind)];
}

const std::array<std::optional<std::int32_t>, 3>& CSoundBinding::Features(SoundRecordKind kind) const {
    return features_[Index(kind)];
}

// mode_ is stored first because Discover reads it. An init failure is shown but does not stop
// discovery; the result is whether Discover found a playback device.
bool CSoundBinding::Start(SoundStart mode) {
    mode_ = mode;
    if (entries_ != nullptr && entries_->confLibInit() != 0) messages_.Show(kSoundInitFailedMessage);
    return Discover();
}

// Clears the device flag and both records, so later calls are skipped by Call. features_ and
// onCard_ stay as they were, but Reach checks hasDevices_ before using them.
int CSoundBinding::Finish() {
    const int rc = entries_ != nullptr ? entries_->confLibUnInit() : kSoundOk;
    hasDevices_ = false;
    records_[0].reset();
    records_[1].reset();
    return rc;
}

bool CSoundBinding::Discover() {
    // Every piece of discovered state is reset first, so a rediscovery that finds nothing leaves
    // no record or feature from the previous card behind.
    hasDevices_ = false;
    cardLost_ = false;
    records_[0].reset();
    records_[1].reset();
    features_[0] = {};
    features_[1] = {};
    onCard_ = {};
    equaliserHeard_ = false;
    if (entries_ == nullptr) return false;
    entries_->createDeviceList();
    std::int32_t count = 0;
    // Only the playback count decides whether devices exist; a failing count call counts as zero.
    if (entries_->getDeviceCount(kSoundFlowPlayback, &count) != 0) count = 0;
    if (count == 0) return false;
    hasDevices_ = true;
    ChooseRecords();
    ReadFeatures(SoundRecordKind::kPlayback);
    ReadFeatures(SoundRecordKind::kCapture);
    RefreshEqualiserReach();
    // The order matters: records are chosen first because every property call needs them, then
    // features and equaliser reach are read. Normalisation comes last and raises normalised_ for
    // TakeNormalised.
    if (mode_ == SoundStart::kNormalise) {
        Normalise();
        normalised_ = true;
    }
    return true;
}

SoundReach CSoundBinding::Reach() const {
    SoundReach reach;
    if (!hasDevices_) return reach;
    // onCard_ comes from capture feature items 1..3; voice is never set here and stays false.
    reach.microphoneVolume = onCard_[0];
    reach.microphoneMute = onCard_[1];
    reach.monitoring = onCard_[2];
    reach.equaliser = equaliserHeard_;
    return reach;
}

bool CSoundBinding::RefreshEqualiserReach() {
    const bool before = equaliserHeard_;
    // Only an answer that parses to exactly 1 counts as heard; a failed call, a bad answer or any
    // other number gives false. Returns whether the flag flipped.
    double heard = 0;
    // A library without the property only keeps the equaliser.
    equaliserHeard_ = hasDevices_ && GetNumber(SoundRecordKind::kPlayback, kPropEqualiserHeard, heard) == 0 &&
                      heard == 1.0;
    return equaliserHeard_ != before;
}

bool CSoundBinding::Reachable() {
    // Probes the capture maximum volume: any successful numeric answer counts and the value itself
    // is ignored. A failing call also updates cardLost_ through Call.
    double max = 0;
    return hasDevices_ && GetNumber(SoundRecordKind::kCapture, kPropGetMaxVol, max) == 0;
}

void CSoundBinding::ChooseRecords() {
    // Every device of a flow, in the library's order.
    auto devices = [this](std::int32_t flow) {
        std::vector<SoundDeviceRecord> list;
        std::int32_t count = 0;
        if (entries_->getDeviceCount(flow, &count) != 0) return list;
        // A count outside 0..kMaxSoundDevices is traced and treated as an empty list instead of
        // being looped over.
        if (count < 0 || count > kMaxSoundDevices) {
            TraceF("sound library: device count %d of flow %d ignored\n", count, flow);
            return list;
        }
        for (std::int32_t i = 0; i < count; ++i) {
            SoundDeviceRecord r{};
            // A record whose fetch fails is skipped, so the list can be shorter than count.
            if (entries_->getDeviceById(flow, i, &r) == 0) list.push_back(r);
        }
        return list;
    };

    const auto playback = devices(kSoundFlowPlayback);
    // Device types are tried in this order of preference. Within a type, the first record in
    // library order with state 1 wins, and the outer loop stops at the first type that matched.
    // Example: devices of types 7 and 1, both in state 1, give the type 1 device.
    for (const std::int32_t type : {1, 12, 7, 4}) {
        for (const auto& r : playback) {
            if (r.deviceType == type && r.deviceState == 1) {
                records_[0] = r;
                break;
            }
        }
        if (records_[0]) break;
    }
    // The capture record is the first one of type 2, with no state check.
    for (const auto& r : devices(kSoundFlowCapture)) {
        if (r.deviceType == 2) {
            records_[1] = r;
            break;
        }
    }
    if (!records_[0]) Trace("sound library: no playback device to use\n");
    if (!records_[1]) Trace("sound library: no capture device to use\n");
}

std::vector<std::u16string> CSoundBinding::FeatureItems(SoundRecordKind kind) {
    std::u16string text;
    if (records_[Index(kind)]) {
        // Zeroed before each call so text left from an earlier answer cannot be read back.
        std::memset(featureText_.get(), 0, kSoundFeatureBufferBytes);
        void* buffer = featureText_.get();
        const int rc =
            entries_->propertyControl(*records_[Index(kind)], kPropGetSupportFeature, &buffer, nullptr, 0);
        if (rc == 0) {
            // If the library wrote no terminator inside the buffer, the whole list is dropped.
            auto terminated = TerminatedText(featureText_.get(), kSoundFeatureBufferBytes);
            if (terminated) {
                text = std::move(*terminated);
            } else {
                Trace("sound library: feature list without end ignored\n");
            }
        }
    }
    std::vector<std::u16string> items;
    std::u16string_view rest = text;
    // Splits on every comma and keeps empty items. An unread or failed list leaves text empty,
    // which gives one empty item rather than none. Example: u"1,,0" gives "1", "", "0".
    for (;;) {
        const auto comma = rest.find(u',');
        items.emplace_back(rest.substr(0, comma));
        if (comma == std::u16string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return items;
}

void CSoundBinding::ReadFeatures(SoundRecordKind kind) {
    const std::vector<std::u16string> items = FeatureItems(kind);
    // Too few items, including the single empty item from an unread list, shows the message. The
    // kind's features and onCard_ then stay as Discover reset them.
    if (items.size() < kSoundFeatureCount) {
        messages_.Show(kSoundFeaturesFailedMessage);
        return;
    }
    if (kind == SoundRecordKind::kCapture) {
        // Only for the capture record: each of items 1..3 sets one onCard_ flag, true only when
        // the item parses to exactly 1. So "1.0" counts and "yes" does not.
        for (std::size_t i = 0; i < onCard_.size(); ++i) {
            const auto value = ParseDecimal(Trimmed(items[i + 1]));
            onCard_[i] = value && *value == 1.0;
        }
    }
    // Items 0, 4 and 6 become the three feature numbers. One that is not a whole number is traced
    // and left unset, and the others are still read.
    const std::size_t picked[3] = {0, 4, 6};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto value = ParseDecimal(Trimmed(items[picked[i]]));
        const auto whole = value ? WholeIn(*value, kInt32Min, kInt32Max) : std::nullopt;
        if (!whole) {
            TraceF("sound library: feature item %zu is not a whole number, ignored\n", picked[i]);
            continue;
        }
        features_[Index(kind)][i] = whole;
    }
}

int CSoundBinding::Call(SoundRecordKind kind, const char16_t* property, std::span<const std::int32_t> second,
                        bool set) {
    // With no library or no record for the kind, nothing is called and cardLost_ keeps its
    // previous value.
    if (entries_ == nullptr || !records_[Index(kind)]) return kSoundCallSkipped;
    void* value = value_.get();
    void* extra = second_.get();
    // A non-empty block is copied into a zeroed buffer, cut to the buffer size. With an empty span
    // the library gets nullptr as its second argument.
    if (!second.empty()) {
        std::memset(second_.get(), 0, kSoundValueBufferBytes);
        const std::size_t n = std::min(second.size_bytes(), kSoundValueBufferBytes);
        std::memcpy(second_.get(), second.data(), n);
    }
    // The library gets pointers to the buffer pointers, so it reads from and writes into the fixed
    // buffers; set goes as 1 or 0. Each call overwrites cardLost_, so a later success clears it
    // again.
    const int rc = entries_->propertyControl(*records_[Index(kind)], property, &value,
                                             second.empty() ? nullptr : &extra, set ? 1 : 0);
    // Gone, not listed any more, no list, or a system error of a card that went away.
    cardLost_ = rc == kSoundCardGone || rc == kSoundNoDevice || rc == kSoundNotReady || rc < 0;
    return rc;
}

int CSoundBinding::Get(SoundRecordKind kind, const char16_t* property, std::span<const std::int32_t> second) {
    // Zeroed so the answer read afterwards is only what this call wrote, and a shorter text is
    // always followed by zeros.
    std::memset(value_.get(), 0, kSoundValueBufferBytes);
    return Call(kind, property, second, false);
}

int CSoundBinding::SetInteger(SoundRecordKind kind, const char16_t* property, std::int32_t value,
                              std::span<const std::int32_t> second) {
    // The value's raw four bytes go at the start of a zeroed buffer. A failure is traced with the
    // property name, and the code is still returned.
    std::memset(value_.get(), 0, kSoundValueBufferBytes);
    std::memcpy(value_.get(), &value, sizeof value);
    const int rc = Call(kind, property, second, true);
    if (rc != 0) TraceF("sound library: set %s to %d failed (%d)\n", Utf8Name(property).c_str(), value, rc);
    return rc;
}

int CSoundBinding::SetScalar(SoundRecordKind kind, const char16_t* property, float value,
                             std::span<const std::int32_t> second) {
    // The float's bytes are stored as they are; the trace promotes it to double for %g.
    std::memset(value_.get(), 0, kSoundValueBufferBytes);
    std::memcpy(value_.get(), &value, sizeof value);
    const int rc = Call(kind, property, second, true);
    if (rc != 0)
        TraceF("sound library: set %s to %g failed (%d)\n", Utf8Name(property).c_str(),
               static_cast<double>(value), rc);
    return rc;
}

int CSoundBinding::GetNumber(SoundRecordKind kind, const char16_t* property, double& value,
                             std::span<const std::int32_t> second) {
    // value is written only on success. On a library error or kSoundBadAnswer the caller's
    // variable keeps its old contents, which is why callers initialise it.
    const int rc = Get(kind, property, second);
    if (rc != 0) return rc;
    const auto number = ParseSoundDecimal(value_.get(), kSoundValueBufferBytes);
    if (!number) {
        TraceF("sound library: %s is not a decimal number, ignored\n", Utf8Name(property).c_str());
        return kSoundBadAnswer;
    }
    value = *number;
    return 0;
}

void CSoundBinding::NormaliseInteger(SoundRecordKind kind, const char16_t* property, std::int32_t fallback,
                                     std::span<const std::int32_t> second) {
    // Writes the fallback only when reading the property fails, so a value the library can already
    // report is left alone.
    if (Get(kind, property, second) != 0) SetInteger(kind, property, fallback, second);
}

void CSoundBinding::Normalise() {
    using enum SoundRecordKind;
    // The surround's on/off is the only one of its settings touched here.
    const std::int32_t surroundBlock[3] = {kSurroundEnableSelector, -1, 0};
    NormaliseInteger(kPlayback, kPropVirtualSurroundEffectControl, 0, surroundBlock);
    NormaliseInteger(kCapture, kPropEnableEncLfx, 0);
    // Its start-up set names the first channel in the second buffer.
    const std::int32_t firstChannel[1] = {1};
    // The capture volume is handled by hand because its set carries the channel block while its
    // get does not.
    if (Get(kCapture, kPropVolumeControl) != 0) SetInteger(kCapture, kPropVolumeControl, -1, firstChannel);
    NormaliseInteger(kPlayback, kPropEnableEqGfx, 0);
    // Bands run 1..kSoundEqBands here to match the property names.
    for (int band = 1; band <= kSoundEqBands; ++band)
        NormaliseInteger(kPlayback, EqSliderProperty(band).c_str(), 0);
    NormaliseInteger(kPlayback, kPropEnableRfxGfx, 0);
    NormaliseInteger(kPlayback, kPropRfxEnvironment, 0);
    NormaliseInteger(kPlayback, kPropRfxRoomSize, 0);
    NormaliseInteger(kCapture, kPropMuteControl, 0);
    if (Get(kCapture, kPropVolumeScalarControl) != 0) SetScalar(kCapture, kPropVolumeScalarControl, -1.0f);
    NormaliseInteger(kCapture, kPropAAVolumeControl, 0);
    NormaliseInteger(kCapture, kPropAAMuteControl, 0);
    if (Get(kCapture, kPropAAVolumeScalarControl) != 0) SetScalar(kCapture, kPropAAVolumeScalarControl, 0.0f);
    NormaliseInteger(kCapture, kPropEnableMagicVoice, 0);
    // The voice preset starts from the first one whenever the library has one.
    if (Get(kCapture, kPropMagicVoiceSelection) == 0) SetInteger(kCapture, kPropMagicVoiceSelection, 0);
}

std::optional<std::int32_t> CSoundBinding::ReadWhole(SoundRecordKind kind, const char16_t* property,
                                                     std::int32_t min, std::int32_t max) {
    double value = 0;
    // A failed call returns nullopt without a trace of its own; a fractional or out-of-range
    // number is traced.
    if (GetNumber(kind, property, value) != 0) return std::nullopt;
    const auto whole = WholeIn(value, min, max);
    if (!whole)
        TraceF("sound library: %s value %g out of range, ignored\n", Utf8Name(property).c_str(), value);
    return whole;
}

std::optional<std::int32_t> CSoundBinding::ReadPercent(SoundRecordKind kind, const char16_t* property) {
    double value = 0;
    if (GetNumber(kind, property, value) != 0) return std::nullopt;
    // Only the 0..1 scalar is accepted, then scaled to a whole percent: 0.5 gives 50 and 1.0 gives
    // 100.
    if (value < 0.0 || value > 1.0) {
        TraceF("sound library: %s value %g out of range, ignored\n", Utf8Name(property).c_str(), value);
        return std::nullopt;
    }
    // Rounded: 0.29 × 100 is 28.999… in binary and must come back as 29.
    return static_cast<std::int32_t>(std::lround(value * 100.0));
}

void CSoundBinding::ReadVolumeLine(bool monitoring, SoundVolumeValues& line) {
    using enum SoundRecordKind;
    // monitoring picks the AA properties, otherwise the plain ones; every one is read from the
    // capture record.
    line.max = ReadWhole(kCapture, monitoring ? kPropGetAAMaxVol : kPropGetMaxVol, kInt32Min, kInt32Max);
    line.min = ReadWhole(kCapture, monitoring ? kPropGetAAMinVol : kPropGetMinVol, kInt32Min, kInt32Max);
    // The step must be at least 1, so a step of 0 or below is left unset.
    line.step = ReadWhole(kCapture, monitoring ? kPropGetAAVolStep : kPropGetVolStep, 1, kInt32Max);
    // An inverted range drops both ends but keeps the step and the values read below.
    if (line.min && line.max && *line.min > *line.max) {
        Trace("sound library: volume range with minimum above maximum ignored\n");
        line.min.reset();
        line.max.reset();
    }
    line.volume =
        ReadWhole(kCapture, monitoring ? kPropAAVolumeControl : kPropVolumeControl, kInt32Min, kInt32Max);
    // muted accepts only 0 or 1.
    line.muted = ReadWhole(kCapture, monitoring ? kPropAAMuteControl : kPropMuteControl, 0, 1);
    line.scalarPercent =
        ReadPercent(kCapture, monitoring ? kPropAAVolumeScalarControl : kPropVolumeScalarControl);
}

HeadsetSoundValues CSoundBinding::ReadCurrentValues() {
    using enum SoundRecordKind;
    HeadsetSoundValues values;
    // Without a library or devices every field stays unset, so ApplySoundValues then changes
    // nothing.
    if (entries_ == nullptr || !hasDevices_) return values;
    ReadVolumeLine(false, values.microphone);
    ReadVolumeLine(true, values.monitoring);
    values.eqEnabled = ReadWhole(kPlayback, kPropEnableEqGfx, 0, 1);
    // Band n is stored at index n-1, and each gain must be whole and within ±kSoundEqGainLimit.
    for (int band = 1; band <= kSoundEqBands; ++band)
        values.eqBands[static_cast<std::size_t>(band - 1)] =
            ReadWhole(kPlayback, EqSliderProperty(band).c_str(), -kSoundEqGainLimit, kSoundEqGainLimit);
    values.magicEnabled = ReadWhole(kCapture, kPropEnableMagicVoice, 0, 1);
    // Accepted only in 0..3, which ApplySoundValues turns into 1..4.
    values.magicSelection = ReadWhole(kCapture, kPropMagicVoiceSelection, 0, 3);
    return values;
}

}  // namespace r88
