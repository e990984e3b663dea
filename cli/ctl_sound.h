#pragma once
// r88ctl sound: the headset's sound values through the sound library of the
// program's SDK folder, as the headset page reads and sets them.
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace r88 {

// args after "sound": none prints the values as one JSON object
// ("Microphone", "Monitoring": "Max", "Min", "Step", "Volume", "Muted",
// "Percent"; "Equaliser": "Enabled", "Bands"; "VoiceChanger": "Enabled",
// "Preset"; null for what could not be read); "set PROPERTY VALUE" sets one
// property the page sets. With `simulate` the emulated card is used, its
// state kept in `stateFolder`/sound when given. Nothing is written but the
// one set. 0 done; 1 no library, no headset card, or the set refused; 2 bad
// arguments.
int SoundCommand(const std::vector<std::string>& args, bool simulate,
                 const std::optional<std::string>& stateFolder, std::ostream& out, std::ostream& err);

}  // namespace r88
