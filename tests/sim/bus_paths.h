#pragma once
// The interface paths of the emulated devices on a bus, as the tests and the
// benchmarks find the interface they open.
#include <string>
#include <string_view>

#include "sim/sim_bus.h"

namespace r88::test {

// The first path on `bus` that holds `fragment` ("pid_502b&mi_01&col04");
// "" when none does. An empty fragment gives the first path.
inline std::string PathWith(const sim::SimHidBus& bus, std::string_view fragment) {
    for (const std::string& p : bus.Paths())
        if (p.find(fragment) != std::string::npos) return p;
    return {};
}

// The command interface (interface 1, collection 4) of the devices on `bus`.
inline std::string CommandInterfacePath(const sim::SimHidBus& bus) {
    return PathWith(bus, "mi_01&col04");
}

}  // namespace r88::test
