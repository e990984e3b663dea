// libFuzzer's entry point for the target named by R88_FUZZ_TARGET.
#include <cstring>

#include "fuzz/fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const auto run = [] {
        for (const r88::fuzz::FuzzTarget& t : r88::fuzz::FuzzTargets())
            if (std::strcmp(t.name, R88_FUZZ_TARGET) == 0) return t.run;
        __builtin_trap();  // a program built for a target that does not exist
    }();
    run(data, size);
    return 0;
}
