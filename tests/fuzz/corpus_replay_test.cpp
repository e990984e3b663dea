// Every input of the committed fuzz corpus, seeds and the inputs of fixed
// findings, goes through its target again: under the sanitizers in CI this
// is where a finding that comes back is caught.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz/fuzz_targets.h"

namespace r88 {
namespace {

namespace fs = std::filesystem;

TEST(FuzzCorpusReplay, EveryTargetTakesEveryInputOfItsCorpus) {
    const fs::path corpus = fs::path(R88_SOURCE_DIR) / "fuzz" / "corpus";
    for (const fuzz::FuzzTarget& target : fuzz::FuzzTargets()) {
        SCOPED_TRACE(target.name);
        const fs::path folder = corpus / target.name;
        ASSERT_TRUE(fs::is_directory(folder)) << "no corpus for " << target.name;
        std::size_t inputs = 0;
        for (const fs::directory_entry& e : fs::directory_iterator(folder)) {
            if (!e.is_regular_file()) continue;
            SCOPED_TRACE(e.path().filename().string());
            std::ifstream in(e.path(), std::ios::binary);
            const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                                  std::istreambuf_iterator<char>());
            target.run(bytes.data(), bytes.size());
            ++inputs;
        }
        EXPECT_GT(inputs, 0u) << "an empty corpus replays nothing";
    }
    // The empty input, which no corpus file needs to hold (libFuzzer hands it over with a pointer too).
    const std::uint8_t none = 0;
    for (const fuzz::FuzzTarget& target : fuzz::FuzzTargets()) target.run(&none, 0);
}

}  // namespace
}  // namespace r88
