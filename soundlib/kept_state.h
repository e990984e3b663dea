#pragma once
// The settings a card has no control for (equaliser, voice changer, room,
// surround, noise cancelling; and every setting of the emulated headset) are
// kept by the library, one small text file per card, so that they survive a
// restart:
//
//     # vantiro-r88 sound state 1
//     EQ_Slider1=7
//
// A set changes the value in memory only; the owner writes the file when the
// changes have settled (SaveIfChanged), whole, to a temporary file renamed
// over the old one. Reading is bounded and tolerant: a file that is too large,
// not a regular file or lacks the first line gives the defaults; a line with
// an unknown name, a bad number or a value out of range keeps that value's
// default; each is a trace line.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace r88 {

class SoundStateStore {
public:
    static constexpr std::size_t kMaxFileBytes = 16 * 1024;

    // path "" keeps the values in memory only. When no file is at `path`
    // yet, Load reads `formerPath` (the file an earlier version kept for the
    // same card) once and writes what it read to `path`.
    explicit SoundStateStore(std::string path, std::string formerPath = {})
        : path_(std::move(path)), formerPath_(std::move(formerPath)) {}

    // Declares a value with its range and default; declare before Load.
    void Declare(std::string_view key, std::int32_t min, std::int32_t max, std::int32_t fallback);
    // Reads the file over the defaults (a missing file keeps the defaults).
    void Load();

    bool Has(std::string_view key) const { return values_.find(key) != values_.end(); }
    // The default of an undeclared key is 0.
    std::int32_t Get(std::string_view key) const;
    bool InRange(std::string_view key, std::int32_t value) const;
    // Stores a declared value within its range, in memory; false (nothing
    // changed) for an undeclared key or a value out of range.
    bool Set(std::string_view key, std::int32_t value);

    const std::string& Path() const { return path_; }
    // Whether a value changed since the file was last written or read.
    bool Changed() const { return changed_; }
    // Writes every value when one changed; a file that cannot be written
    // leaves the values in memory, to be tried again at the next change.
    // False when values are left unwritten.
    bool SaveIfChanged();
    // Writes every value; false when the file could not be written.
    bool Save() const;

private:
    struct Entry {
        std::int32_t min;
        std::int32_t max;
        std::int32_t value;
    };
    bool Parse(std::string_view text, const std::string& from);

    std::string path_;
    std::string formerPath_;
    bool changed_ = false;
    std::map<std::string, Entry, std::less<>> values_;
};

}  // namespace r88
