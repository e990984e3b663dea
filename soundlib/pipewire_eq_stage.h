#pragma once
// The equaliser heard through PipeWire: while it is wanted and the headset's
// sink is there, a filter-chain in this process's own PipeWire connection
// takes the sound meant for the headset, shapes it and passes it on. It lives
// in the connection, so the server removes it when the process ends or dies,
// and it becomes the default sink by its priority alone: the default the
// user configured is never written.
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "soundlib/alsa_card_search.h"
#include "soundlib/eq_filter_chain.h"

namespace r88 {

// What tells the headset's sink among PipeWire's nodes: its ALSA card number,
// or its USB ids.
struct EqSinkMatch {
    int alsaCard = -1;
    std::optional<UsbId> usbId;
    bool operator==(const EqSinkMatch&) const = default;
};

struct EqStageWish {
    bool on = false;
    EqGains gains{};
    EqSinkMatch sink;
    bool operator==(const EqStageWish&) const = default;
};

class PipeWireEqStage {
public:
    // `changed` runs on the stage's own thread whenever Running() changes.
    explicit PipeWireEqStage(std::function<void()> changed);
    ~PipeWireEqStage();
    PipeWireEqStage(const PipeWireEqStage&) = delete;
    PipeWireEqStage& operator=(const PipeWireEqStage&) = delete;

    // Hands the wish to the stage's thread and returns at once; the thread
    // starts with the first wish that is on.
    void Want(const EqStageWish& wish);
    // True while the filters are in the sound's path to the headset.
    bool Running() const;
    // Removes the stage and ends the thread (waits for it).
    void Stop();

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

// Whether a node's properties name the headset's sink. Texts as PipeWire
// gives them: the card number in decimal, the ids in hex with or without "0x".
struct SinkProperties {
    const char* mediaClass = nullptr;
    const char* alsaCard = nullptr;
    const char* vendorId = nullptr;
    const char* productId = nullptr;
};
bool IsHeadsetSink(const SinkProperties& node, const EqSinkMatch& match);

}  // namespace r88
