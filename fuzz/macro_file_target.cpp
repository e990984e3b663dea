// A macro event file (".mac", also what an import reads): its events, their
// device records and the macro image they would make.
#include "fuzz/fuzz_files.h"
#include "fuzz/fuzz_targets.h"
#include "macro/macro_image.h"
#include "macro/macro_import.h"
#include "macro/macro_records.h"
#include "platform/json_file.h"

namespace r88::fuzz {

void FuzzMacroFile(const std::uint8_t* data, std::size_t size) {
    const std::string path = WriteInputFile("events.mac", data, size);
    const Json::Value document = CJsonFile().ReadJson(path);
    (void)IsMacroEventFile(document);
    (void)ReadMacroImport(path);
    const std::vector<MacroEvent> events = ReadMacroEvents(document);
    for (const MacroEvent& e : events) {
        (void)EncodeMacroEvent(e);
        (void)MacroEventToJson(e);
    }
    // Small enough that long inputs overflow it.
    (void)BuildMacroImage({events, events}, 256);
}

}  // namespace r88::fuzz
