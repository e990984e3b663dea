#pragma once
// The headset's sound properties through the loaded sound library: start-up
// (device records, supported features, normalisation), reading the current
// values and setting single values. Without a loaded library nothing here
// calls the library at all.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "headset/sound_library_loader.h"
#include "profile/profile_records.h"
#include "soundlib/sound_library_api.h"

namespace r88 {

// Message boxes the binding asks for (the page shows them).
class ISoundMessages {
public:
    virtual ~ISoundMessages() = default;
    virtual void Show(const char* text) = 0;
};

inline constexpr char kSoundInitFailedMessage[] = "ConfLibInit called failed!";
inline constexpr char kSoundFeaturesFailedMessage[] = "UpdateAPOAvailable failed!";

// Nothing was called: no library, or no device record of that kind.
inline constexpr int kSoundCallSkipped = -1;
// The call succeeded but its answer was not a usable number (traced).
inline constexpr int kSoundBadAnswer = -2;

enum class SoundRecordKind { kPlayback, kCapture };

inline constexpr int kSoundEqBands = 10;
// No equaliser gain comes anywhere near this; anything beyond is garbage.
inline constexpr int kSoundEqGainLimit = 100;

// "EQ_Slider1" .. "EQ_Slider10".
std::u16string EqSliderProperty(int band);

// One volume line (microphone or monitoring) as read; unset = not read.
struct SoundVolumeValues {
    std::optional<std::int32_t> max, min, step;
    std::optional<std::int32_t> volume;         // raw
    std::optional<std::int32_t> muted;          // 1 muted
    std::optional<std::int32_t> scalarPercent;  // 0..100
};

// The headset's current sound values, as far as they could be read.
struct HeadsetSoundValues {
    SoundVolumeValues microphone;
    SoundVolumeValues monitoring;
    std::optional<std::int32_t> eqEnabled;
    std::array<std::optional<std::int32_t>, kSoundEqBands> eqBands;
    std::optional<std::int32_t> magicEnabled;
    std::optional<std::int32_t> magicSelection;  // 0..3 (voice preset − 1)
};

// Puts what was read into the profile's settings: microphone and monitoring
// on (not muted) and volume, voice changer on and its preset (selection + 1).
// Values not read leave their setting alone.
void ApplySoundValues(const HeadsetSoundValues& values, HeadsetSystemSettings& settings);

// Which of the headset's sound settings reach its hardware on this system,
// as the library's feature list says. The rest the library only keeps.
struct SoundReach {
    bool microphoneVolume = false;
    bool microphoneMute = false;
    // The card has a side-tone path.
    bool monitoring = false;
    // The equaliser is heard now (the library's "EqualiserHeard").
    bool equaliser = false;
    // No feature item says so yet: kept only.
    bool voice = false;
    bool operator==(const SoundReach&) const = default;
};

// How a start treats the card: the window normalises it, a read leaves it be.
enum class SoundStart { kNormalise, kReadOnly };

class CSoundBinding {
public:
    // `entries`: the loaded library's entry points, or nullptr when it could
    // not be loaded. Both must outlive the binding.
    CSoundBinding(const SoundLibraryEntryPoints* entries, ISoundMessages& messages);

    // Init, device list, record choice, features and normalisation. Returns
    // true when a playback device exists (all further property traffic
    // depends on it).
    bool Start(SoundStart mode = SoundStart::kNormalise);
    // Ends the library's session: what it keeps for the card is written now,
    // not at some later moment a short-lived caller may never see. The
    // library's answer: not 0 when a kept value could not be written.
    int Finish();
    // The device list again, from the records on (no init): a sound card
    // plugged in after Start() is found, one unplugged is dropped.
    bool Discover();
    // True once after each normalisation: it put the voice preset back to
    // the first, and the caller's own choice has to go back to the card.
    bool TakeNormalised() { return std::exchange(normalised_, false); }
    // The last call's answer said the card is not there (any more): the
    // caller looks for it again before trusting anything.
    bool CardLost() const { return cardLost_; }
    SoundReach Reach() const;
    // Reads again whether the equaliser is heard (it follows the sound
    // server, not the card); true when that changed. Shows no message.
    bool RefreshEqualiserReach();
    // Whether the chosen card still answers (it may have been unplugged and
    // plugged in again since the records were chosen).
    bool Reachable();

    bool HasDevices() const { return hasDevices_; }
    const std::optional<SoundDeviceRecord>& Record(SoundRecordKind kind) const;
    // The three feature numbers of a record (items 0, 4 and 6); unset when
    // the list was too short or the item not a number.
    const std::array<std::optional<std::int32_t>, 3>& Features(SoundRecordKind kind) const;

    HeadsetSoundValues ReadCurrentValues();

    // A set: 0 on success, else the library's code or kSoundCallSkipped. The
    // caller stores the value in its profile only on success.
    int SetInteger(SoundRecordKind kind, const char16_t* property, std::int32_t value,
                   std::span<const std::int32_t> second = {});
    int SetScalar(SoundRecordKind kind, const char16_t* property, float value,
                  std::span<const std::int32_t> second = {});
    // A get of a decimal value: 0 with `value` set, else the library's code,
    // kSoundCallSkipped or kSoundBadAnswer.
    int GetNumber(SoundRecordKind kind, const char16_t* property, double& value,
                  std::span<const std::int32_t> second = {});
    // A whole number inside [min, max]; nullopt (traced) for anything else.
    std::optional<std::int32_t> ReadWhole(SoundRecordKind kind, const char16_t* property, std::int32_t min,
                                          std::int32_t max);

private:
    int Call(SoundRecordKind kind, const char16_t* property, std::span<const std::int32_t> second, bool set);
    int Get(SoundRecordKind kind, const char16_t* property, std::span<const std::int32_t> second = {});
    void ChooseRecords();
    void ReadFeatures(SoundRecordKind kind);
    // The record's feature items; empty when they could not be read.
    std::vector<std::u16string> FeatureItems(SoundRecordKind kind);
    void Normalise();
    void NormaliseInteger(SoundRecordKind kind, const char16_t* property, std::int32_t fallback,
                          std::span<const std::int32_t> second = {});
    std::optional<std::int32_t> ReadPercent(SoundRecordKind kind, const char16_t* property);
    void ReadVolumeLine(bool monitoring, SoundVolumeValues& line);

    const SoundLibraryEntryPoints* entries_;
    ISoundMessages& messages_;
    SoundStart mode_ = SoundStart::kNormalise;
    bool hasDevices_ = false;
    bool normalised_ = false;
    bool cardLost_ = false;
    // Feature items 1..3 of the capture record: what reaches the card.
    std::array<bool, 3> onCard_{};
    bool equaliserHeard_ = false;
    std::optional<SoundDeviceRecord> records_[2];
    std::array<std::optional<std::int32_t>, 3> features_[2];
    // The library writes into these; sized as it is promised, on the heap so
    // that a sanitizer sees any write past them.
    std::unique_ptr<std::byte[]> value_;
    std::unique_ptr<std::byte[]> second_;
    std::unique_ptr<std::byte[]> featureText_;
};

// The decimal number in a NUL-terminated UTF-16 text of at most `bytes`
// bytes; nullopt when there is no terminator inside or the text is not a
// plain decimal number ([+-]digits[.digits]).
std::optional<double> ParseSoundDecimal(const std::byte* text, std::size_t bytes);

}  // namespace r88
