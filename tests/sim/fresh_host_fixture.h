#pragma once
// What the tests that run one fresh host after another on an emulated device
// share: a data folder of their own for what the host keeps between runs,
// and the path of the device's command interface (tests/sim/bus_paths.h).
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/sim/bus_paths.h"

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

}  // namespace r88::test
