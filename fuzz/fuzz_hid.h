#pragma once
// A HID backend for the fuzz targets: one interface whose replies are the
// fuzz input, read from memory without waiting, so that a target runs the
// real command channel and protocol code at full speed.
//
// The input is a list of reply entries, one taken per read:
//   control byte c:
//     c & 0x03   0 or 1: the read completes; 2: it times out; 3: it fails
//     c & 0x04   byte 3 of the reply echoes the last request's command id
//   for a completed read, a length byte n, then n reply bytes (cut to the
//   reader's buffer; an input that ends early gives a shorter reply).
// A control byte with 0x10 set where a write looks at the input stands alone:
// that write fails.
// Once the input is used up every read times out at once.
//
// A recording backend wraps another one (the emulated bus) and writes what
// its interface answered in the same form, so that real replies become seeds.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/hid_backend.h"
#include "platform/hid_report_descriptor.h"

namespace r88::fuzz {

inline constexpr std::uint8_t kReplyTimedOut = 0x02;
inline constexpr std::uint8_t kReplyFailed = 0x03;
inline constexpr std::uint8_t kReplyEcho = 0x04;
inline constexpr std::uint8_t kReplyWriteFails = 0x10;

// The replies of one input, shared by the connections of a backend.
class ReplyScript {
public:
    explicit ReplyScript(std::span<const std::uint8_t> input) : input_(input) {}
    // One read of at most buffer.size() bytes; `lastCommand` is byte 3 of the last request.
    HidTransferResult Read(std::span<std::uint8_t> buffer, std::uint8_t lastCommand,
                           std::size_t& transferred);
    // Whether the next write fails (and uses up its entry).
    bool WriteFails();

private:
    std::uint8_t Next() { return position_ < input_.size() ? input_[position_++] : 0; }
    std::span<const std::uint8_t> input_;
    std::size_t position_ = 0;
};

// Every path opens the same collection `collection` of `descriptor` with the
// input's replies.
class ScriptedHidBackend : public IHidBackend {
public:
    ScriptedHidBackend(std::shared_ptr<const HidReportDescriptor> descriptor, std::size_t collection,
                       std::span<const std::uint8_t> input);
    std::unique_ptr<IHidInterfaceSet> OpenInterfaceSet() override { return nullptr; }
    std::unique_ptr<IHidConnection> Open(const std::string& path, HidOpenMode mode) override;
    bool IsPresent(const std::string&) override { return true; }

private:
    std::shared_ptr<const HidReportDescriptor> descriptor_;
    std::size_t collection_;
    std::shared_ptr<ReplyScript> script_;
};

// Forwards to `inner` and appends every read's outcome to `entries` in the
// script's form.
class RecordingHidBackend : public IHidBackend {
public:
    explicit RecordingHidBackend(std::shared_ptr<IHidBackend> inner) : inner_(std::move(inner)) {}
    std::unique_ptr<IHidInterfaceSet> OpenInterfaceSet() override { return inner_->OpenInterfaceSet(); }
    std::unique_ptr<IHidConnection> Open(const std::string& path, HidOpenMode mode) override;
    bool IsPresent(const std::string& path) override { return inner_->IsPresent(path); }
    const std::vector<std::uint8_t>& Entries() const { return *entries_; }

private:
    std::shared_ptr<IHidBackend> inner_;
    std::shared_ptr<std::vector<std::uint8_t>> entries_ = std::make_shared<std::vector<std::uint8_t>>();
};

// A parsed descriptor (null when it does not parse).
std::shared_ptr<const HidReportDescriptor> ParsedDescriptor(std::span<const std::uint8_t> bytes);

}  // namespace r88::fuzz
