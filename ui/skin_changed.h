#pragma once
// The skin-changed notification: the skin picker announces the user's choice
// to every registered receiver (the main window is one). One observer serves
// the whole process; it is created on first use.
#include <QRgb>
#include <QString>
#include <map>
#include <vector>

namespace r88::ui {

// A plain colour or a picture (a skin picture name such as
// "common/background.png", or the full path of a file of the user's).
struct SkinChangedParam {
    bool isColour = false;
    QRgb colour = 0;  // ARGB, when isColour
    QString picture;  // when !isColour
};

template <typename Param>
class ReceiverImplBase;

template <typename Param>
class ObserverImplBase {
public:
    virtual ~ObserverImplBase() = default;
    virtual void Register(ReceiverImplBase<Param>* receiver) = 0;
    virtual void Unregister(ReceiverImplBase<Param>* receiver) = 0;
    virtual void Announce(Param param) = 0;
};

template <typename Param>
class ReceiverImplBase {
public:
    virtual ~ReceiverImplBase() = default;
    virtual void AddObserver(ObserverImplBase<Param>* observer) = 0;
    virtual void RemoveObserver(ObserverImplBase<Param>* observer) = 0;
    virtual bool Receive(Param param) = 0;
};

// Receivers in registration order (keyed by an increasing number).
template <typename Param>
class ObserverImpl : public ObserverImplBase<Param> {
public:
    ~ObserverImpl() override {
        // Receivers that outlive the observer must not call back into it.
        auto receivers = receivers_;
        receivers_.clear();
        for (auto& [n, r] : receivers) r->RemoveObserver(this);
    }

    void Register(ReceiverImplBase<Param>* receiver) override {
        if (receiver == nullptr || Registered(receiver)) return;
        receivers_.emplace(next_++, receiver);
        receiver->AddObserver(this);
    }

    void Unregister(ReceiverImplBase<Param>* receiver) override {
        bool found = false;
        for (auto it = receivers_.begin(); it != receivers_.end();) {
            if (it->second == receiver) {
                it = receivers_.erase(it);
                found = true;
            } else {
                ++it;
            }
        }
        if (found) receiver->RemoveObserver(this);
    }

    // Each receiver gets its own copy. A receiver may unregister itself or
    // others while it receives: only those still registered are called.
    void Announce(Param param) override {
        for (int n : Numbers())
            if (auto it = receivers_.find(n); it != receivers_.end()) it->second->Receive(param);
    }

    bool Registered(const ReceiverImplBase<Param>* receiver) const {
        for (const auto& [n, r] : receivers_)
            if (r == receiver) return true;
        return false;
    }

private:
    std::vector<int> Numbers() const {
        std::vector<int> numbers;
        for (const auto& [n, r] : receivers_) numbers.push_back(n);
        return numbers;
    }

    std::map<int, ReceiverImplBase<Param>*> receivers_;
    int next_ = 0;
};

// Keeps the observers it is registered with and leaves them when it goes,
// so an observer never calls a receiver that no longer exists.
template <typename Param>
class ReceiverImpl : public ReceiverImplBase<Param> {
public:
    ~ReceiverImpl() override {
        auto observers = observers_;
        for (auto& [n, o] : observers) o->Unregister(this);
    }

    void AddObserver(ObserverImplBase<Param>* observer) override { observers_.emplace(next_++, observer); }
    void RemoveObserver(ObserverImplBase<Param>* observer) override {
        for (auto it = observers_.begin(); it != observers_.end();) {
            if (it->second == observer)
                it = observers_.erase(it);
            else
                ++it;
        }
    }

private:
    std::map<int, ObserverImplBase<Param>*> observers_;
    int next_ = 0;
};

// The process-wide skin-changed observer.
ObserverImpl<SkinChangedParam>& SkinChangedObserver();

// Where a picture reference points: a full path as it is, a skin picture name
// inside the skin folder (a design ".png" name drawn by the skin's ".svg").
QString SkinPicturePath(const QString& picture);

// Whether a picture can be shown as the background: it exists, decodes, and
// is within the limits below.
bool SkinPictureReadable(const QString& picture);
// The most pixels a background may have: our own cap or what Qt's image
// allocation limit lets it decode, whichever is less.
qint64 SkinPictureMaxPixels();
// The longest side a background may have, in pixels.
int SkinPictureMaxSide();

}  // namespace r88::ui
