/*
 * Lists every fuzz target once by name and function in a function-local static constexpr array, so
 * the span handed to the libFuzzer entry and to corpus replay stays valid for the program's life.
 */
#include "fuzz/fuzz_targets.h"

#include <array>

namespace r88::fuzz {

std::span<const FuzzTarget> FuzzTargets() {
    static constexpr std::array kTargets{
        FuzzTarget{"hid_descriptor", FuzzHidDescriptor},
        FuzzTarget{"sound_text", FuzzSoundText},
        FuzzTarget{"profile_document", FuzzProfileDocument},
        FuzzTarget{"macro_file", FuzzMacroFile},
        FuzzTarget{"update_response", FuzzUpdateResponse},
        FuzzTarget{"command_reply", FuzzCommandReply},
        FuzzTarget{"notification_report", FuzzNotificationReport},
        FuzzTarget{"data_files", FuzzDataFiles},
    };
    return kTargets;
}

}  // namespace r88::fuzz
