#pragma once
// The session-bus calls of one device, run one after the other in the order
// they came: a call starts on a later turn of the event loop than the one
// that queued it (the window handles its own events between calls) and the
// next starts once the running one said it is done, which may be later (a
// read on a worker). A caller that floods a device is refused beyond
// kMaxHeld calls, so it can neither pile up work nor memory.
#include <QObject>
#include <deque>
#include <functional>

namespace r88 {

class CBusCallQueue : public QObject {
    Q_OBJECT
public:
    // Calls held at once: the running one and those waiting behind it.
    static constexpr int kMaxHeld = 8;
    using Done = std::function<void()>;
    // A call: does its work and calls `done` when finished (at once, or later
    // from the UI thread).
    using Call = std::function<void(Done done)>;

    // What a call that never ran says to its caller (the queue went first).
    using Dropped = std::function<void()>;

    explicit CBusCallQueue(QObject* parent = nullptr) : QObject(parent) {}
    // The calls still waiting are dropped (each told so).
    ~CBusCallQueue() override;

    // False (and `call` is not kept) when kMaxHeld calls are held already.
    bool Enqueue(Call call, Dropped dropped);
    int Held() const { return static_cast<int>(waiting_.size()) + (running_ ? 1 : 0); }

private:
    void StartSoon();
    void StartNext();

    struct Waiting {
        Call call;
        Dropped dropped;
    };
    std::deque<Waiting> waiting_;
    bool running_ = false;
    bool startPosted_ = false;
};

}  // namespace r88
