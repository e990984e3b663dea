#pragma once
// Under --simulate the emulated keyboard stands for the user's keyboard:
// keys typed in our windows also reach it as presses and releases of the
// emulated key that types them, so it reports them to the host as the real
// keyboard would (the light preview's key reactions run on the picture).
#include <QObject>
#include <bitset>
#include <memory>

namespace r88 {

namespace sim {
class EmulatedDevice;
}

class CSimulatedKeyFeed : public QObject {
    Q_OBJECT
public:
    // Watches the application's key events while it lives.
    explicit CSimulatedKeyFeed(std::shared_ptr<sim::EmulatedDevice> keyboard, QObject* parent = nullptr);
    ~CSimulatedKeyFeed() override;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    std::shared_ptr<sim::EmulatedDevice> keyboard_;
    // Keys held down, by slot: a key event passed on to a parent is seen again.
    std::bitset<256> down_;
};

}  // namespace r88
