/*
 * Implements the scripted and recording HID connections. A ScriptedHidBackend gives every Open a
 * new ScriptedConnection that shares one ReplyScript, so reads and failing writes on any
 * connection use up the same input in order. Each write remembers its request's command byte,
 * which a later echoing read copies into its reply. RecordingConnection forwards every call to a
 * real connection and appends each read's outcome in the form ReplyScript reads.
 */
#include "fuzz/fuzz_hid.h"

#include <algorithm>

#include "device/hid_command_set.h"

namespace r88::fuzz {

namespace {

class ScriptedConnection : public IHidConnection {
public:
    ScriptedConnection(std::shared_ptr<const HidReportDescriptor> descriptor, std::size_t collection,
                       std::shared_ptr<ReplyScript> script)
        : descriptor_(std::move(descriptor)), collection_(collection), script_(std::move(script)) {}

    HidAttributes Attributes() const override { return {}; }
    std::shared_ptr<const HidReportDescriptor> Descriptor() const override { return descriptor_; }
    std::size_t CollectionIndex() const override { return collection_; }

    // The timeout and the cancel descriptor are ignored: a read takes its answer from the script
    // at once.
    HidTransferResult Read(std::span<std::uint8_t> buffer, int, int, std::size_t& transferred) override {
        return script_->Read(buffer, lastCommand_, transferred);
    }
    HidTransferResult Write(std::span<const std::uint8_t> report, int, int,
                            std::size_t& transferred) override {
        transferred = 0;
        // A report too short to hold the command byte leaves the previous command in place.
        if (report.size() > kPacketCommand) lastCommand_ = report[kPacketCommand];
        // A write looks at the script before the next read does; for example, a control byte of
        // 0x12 makes this write fail and is used up here, not by the read.
        if (script_->WriteFails()) return HidTransferResult::kFailed;
        transferred = report.size();
        return HidTransferResult::kCompleted;
    }
    // Succeeds without using any input.
    bool SetOutputReport(std::span<const std::uint8_t>) override { return true; }

private:
    std::shared_ptr<const HidReportDescriptor> descriptor_;
    std::size_t collection_;
    std::shared_ptr<ReplyScript> script_;
    std::uint8_t lastCommand_ = 0;
};

class RecordingConnection : public IHidConnection {
public:
    RecordingConnection(std::unique_ptr<IHidConnection> inner,
                        std::shared_ptr<std::vector<std::uint8_t>> entries)
        : inner_(std::move(inner)), entries_(std::move(entries)) {}

    HidAttributes Attributes() const override { return inner_->Attributes(); }
    std::shared_ptr<const HidReportDescriptor> Descriptor() const override { return inner_->Descriptor(); }
    std::size_t CollectionIndex() const override { return inner_->CollectionIndex(); }

    HidTransferResult Read(std::span<std::uint8_t> buffer, int timeoutMs, int cancelFd,
                           std::size_t& transferred) override {
        const HidTransferResult r = inner_->Read(buffer, timeoutMs, cancelFd, transferred);
        if (r == HidTransferResult::kCompleted) {
            // One length byte holds at most 255, so a longer reply is recorded cut to its first
            // 255 bytes.
            const std::size_t n = std::min<std::size_t>(transferred, 0xFF);
            entries_->push_back(0x00);
            entries_->push_back(static_cast<std::uint8_t>(n));
            entries_->insert(entries_->end(), buffer.begin(),
                             buffer.begin() + static_cast<std::ptrdiff_t>(n));
        } else {
            // Any outcome other than completed or timed out is recorded as a failure.
            entries_->push_back(r == HidTransferResult::kTimedOut ? kReplyTimedOut : kReplyFailed);
        }
        return r;
    }
    HidTransferResult Write(std::span<const std::uint8_t> report, int timeoutMs, int cancelFd,
                            std::size_t& transferred) override {
        return inner_->Write(report, timeoutMs, cancelFd, transferred);
    }
    HidTransferResult TryWrite(std::span<const std::uint8_t> report, int timeoutMs, int cancelFd,
                               std::size_t& transferred) override {
        return inner_->TryWrite(report, timeoutMs, cancelFd, transferred);
    }
    bool SetOutputReport(std::span<const std::uint8_t> report) override {
        return inner_->SetOutputReport(report);
    }

private:
    std::unique_ptr<IHidConnection> inner_;
    std::shared_ptr<std::vector<std::uint8_t>> entries_;
};

}  // namespace

HidTransferResult ReplyScript::Read(std::span<std::uint8_t> buffer, std::uint8_t lastCommand,
                                    std::size_t& transferred) {
    transferred = 0;
    // An input that is used up gives a timeout without moving the position.
    if (position_ >= input_.size()) return HidTransferResult::kTimedOut;
    const std::uint8_t control = Next();
    switch (control & 0x03) {
        case kReplyTimedOut:
            return HidTransferResult::kTimedOut;
        case kReplyFailed:
            return HidTransferResult::kFailed;
        default:
            break;
    }
    // Next yields 0 past the end, so a control byte that is the input's last byte gives an empty
    // completed reply.
    const std::size_t wanted = Next();
    // For example, wanted 10, 6 bytes left and a 4-byte buffer give available 6 and n 4; the
    // position moves by 6, so the cut bytes are skipped rather than read as the next entry.
    const std::size_t available = std::min(wanted, input_.size() - position_);
    const std::size_t n = std::min(available, buffer.size());
    std::copy_n(input_.begin() + static_cast<std::ptrdiff_t>(position_), n, buffer.begin());
    position_ += available;  // a reply longer than the buffer is cut, as hidraw does
    // The echo is written only when the copied reply reaches byte kPacketCommand.
    if ((control & kReplyEcho) != 0 && n > kPacketCommand) buffer[kPacketCommand] = lastCommand;
    transferred = n;
    return HidTransferResult::kCompleted;
}

bool ReplyScript::WriteFails() {
    // Only looks at the byte; it is used up only when bit 0x10 is set, and otherwise it stays for
    // the next read.
    if (position_ >= input_.size() || (input_[position_] & kReplyWriteFails) == 0) return false;
    ++position_;
    return true;
}

ScriptedHidBackend::ScriptedHidBackend(std::shared_ptr<const HidReportDescriptor> descriptor,
                                       std::size_t collection, std::span<const std::uint8_t> input)
    : descriptor_(std::move(descriptor)),
      collection_(collection),
      script_(std::make_shared<ReplyScript>(input)) {}

// The path and mode are ignored; each connection starts with a last command of 0 but reads the
// shared script.
std::unique_ptr<IHidConnection> ScriptedHidBackend::Open(const std::string&, HidOpenMode) {
    return std::make_unique<ScriptedConnection>(descriptor_, collection_, script_);
}

std::unique_ptr<IHidConnection> RecordingHidBackend::Open(const std::string& path, HidOpenMode mode) {
    std::unique_ptr<IHidConnection> inner = inner_->Open(path, mode);
    // A failed inner open is passed on as null, with nothing recorded.
    if (!inner) return nullptr;
    return std::make_unique<RecordingConnection>(std::move(inner), entries_);
}

std::shared_ptr<const HidReportDescriptor> ParsedDescriptor(std::span<const std::uint8_t> bytes) {
    auto descriptor = std::make_shared<HidReportDescriptor>();
    if (ParseHidReportDescriptor(bytes, *descriptor) != HidParseError::kNone) return nullptr;
    return descriptor;
}

}  // namespace r88::fuzz
