#pragma once
// What the tests that run one fresh host after another on an emulated device
// share: a data folder of their own for what the host keeps between runs,
// and the path of the device's command interface.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "sim/sim_bus.h"

namespace r88::test {

// A new folder below /tmp (its path ends with '/'), removed with the object.
class FreshDataFolder {
public:
    FreshDataFolder() {
        char pattern[] = "/tmp/r88-host-XXXXXX";
        if (::mkdtemp(pattern) != nullptr) path_ = std::string(pattern) + "/";
    }
    ~FreshDataFolder() {
        if (!path_.empty()) std::filesystem::remove_all(path_);
    }
    FreshDataFolder(const FreshDataFolder&) = delete;
    FreshDataFolder& operator=(const FreshDataFolder&) = delete;
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// The command interface (interface 1, collection 4) of the devices on `bus`.
inline std::string CommandInterfacePath(const sim::SimHidBus& bus) {
    for (const std::string& p : bus.Paths())
        if (p.find("mi_01&col04") != std::string::npos) return p;
    return {};
}

}  // namespace r88::test
