#pragma once
// A file offered as a macro to import, read and judged before anything is
// written: the store keeps it only when its stored copy (the styled text
// every event file is written as) reads back whole, so an import that is
// reported done is the macro the editor then shows.
#include <json/json.h>

#include <string>

namespace r88 {

enum class MacroImportProblem {
    kNone,
    kUnreadable,      // cannot be opened or read (detail: the system's reason)
    kNotAFile,        // a folder, a FIFO, a device
    kNotJson,         // no JSON document, or text after its value
    kNotMacroFile,    // JSON, but not an event file (detail: what is wrong)
    kTooLargeToKeep,  // it, or its stored copy, is over the reader's size limit
};

struct MacroImportFile {
    MacroImportProblem problem = MacroImportProblem::kNone;
    std::string detail;
    Json::Value document;  // the event file when there is no problem
};

// Opens without blocking (a FIFO never hangs the caller) and reads nothing
// but a regular file.
MacroImportFile ReadMacroImport(const std::string& path);

// What is wrong with the file at path, as a line for the command line:
// "FILE is too large to keep as a macro", "FILE: not a file", ...
std::string MacroImportRefusal(const std::string& path, const MacroImportFile& file);

}  // namespace r88
