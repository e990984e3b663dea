/*
 * Reads a file offered for import and decides whether it can become a macro, refusing at the first
 * problem found. It opens and fstats the path, refuses anything not a regular file or over the
 * size limit, then reads the text and parses it as exactly one JSON value. The value must pass the
 * event-file check, and its styled copy must also fit the limit. MacroImportRefusal turns the
 * resulting problem and detail into one line of text for the command line.
 */
#include "macro/macro_import.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <memory>
#include <utility>

#include "macro/macro_records.h"
#include "platform/json_file.h"
#include "platform/trace.h"

namespace r88 {
namespace {

// The document stays null, so a refusal never carries an event file.
MacroImportFile Refused(MacroImportProblem problem, std::string detail = {}) {
    MacroImportFile file;
    file.problem = problem;
    file.detail = std::move(detail);
    return file;
}

// The document, or null when the text is not one JSON value with nothing
// but white space after it; `extra` tells the second case.
Json::Value ParseWhole(const std::string& text, bool& extra) {
    extra = false;
    // Parse errors and exceptions from nesting deeper than the stack limit both give false.
    auto parse = [&text](bool failIfExtra, Json::Value& root) {
        Json::CharReaderBuilder builder;
        builder["collectComments"] = false;
        builder["stackLimit"] = CJsonFile::kMaxDepth;
        builder["failIfExtra"] = failIfExtra;
        const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        std::string errors;
        try {
            return reader->parse(text.data(), text.data() + text.size(), &root, &errors);
        } catch (const std::exception&) {
            return false;  // nested deeper than the reader takes
        }
    };
    Json::Value root;
    if (parse(true, root)) return root;
    // The lenient parse only tells a trailing-text failure apart from a plain syntax error; its
    // value is thrown away and null is returned either way.
    Json::Value prefix;
    extra = parse(false, prefix);
    return Json::Value();
}

}  // namespace

MacroImportFile ReadMacroImport(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return Refused(MacroImportProblem::kUnreadable, std::strerror(errno));
    struct stat st {};
    // errno is saved before close, which could overwrite it.
    const bool statted = ::fstat(fd, &st) == 0;
    const int statError = errno;
    ::close(fd);
    if (!statted) return Refused(MacroImportProblem::kUnreadable, std::strerror(statError));
    if (!S_ISREG(st.st_mode)) return Refused(MacroImportProblem::kNotAFile);
    // The size is checked before any text is read, so an oversized file is never loaded.
    if (static_cast<unsigned long long>(st.st_size) > CJsonFile::kMaxFileSize)
        return Refused(MacroImportProblem::kTooLargeToKeep);

    const std::string text = CJsonFile().ReadText(path);
    // A zero-length file is just not JSON; empty text from a nonzero-size file is taken as a
    // failed read.
    if (text.empty()) {
        if (st.st_size == 0) return Refused(MacroImportProblem::kNotJson);
        return Refused(MacroImportProblem::kUnreadable, "could not be read whole");
    }
    // A zero byte ends what the reader takes: whatever follows it is text
    // after the document.
    bool extra = text.size() != static_cast<std::size_t>(st.st_size);
    // When the text is shorter than the file, parsing is skipped and extra stays true, so the
    // refusal says that text follows.
    Json::Value document = extra ? Json::Value() : ParseWhole(text, extra);
    if (document.isNull())
        return Refused(MacroImportProblem::kNotJson, extra ? "text follows its JSON value" : "");
    if (std::string why = MacroEventFileProblem(document); !why.empty())
        return Refused(MacroImportProblem::kNotMacroFile, std::move(why));
    // The store writes the copy styled, which is longer than a compact file.
    if (CJsonFile::StyledText(document).size() > CJsonFile::kMaxFileSize) {
        TraceF("%s: its stored copy would be over %zu bytes, not imported\n", path.c_str(),
               CJsonFile::kMaxFileSize);
        return Refused(MacroImportProblem::kTooLargeToKeep);
    }
    MacroImportFile file;
    file.document = std::move(document);
    return file;
}

std::string MacroImportRefusal(const std::string& path, const MacroImportFile& file) {
    // kUnreadable and kNotMacroFile fall through to path plus detail, e.g. "m.json: not a macro
    // file (event 2 is not an event)".
    switch (file.problem) {
        case MacroImportProblem::kNone:
            return {};
        case MacroImportProblem::kTooLargeToKeep:
            return path + " is too large to keep as a macro";
        case MacroImportProblem::kNotAFile:
            return path + ": not a file";
        case MacroImportProblem::kNotJson:
            return path + ": " + (file.detail.empty() ? std::string("not a JSON document") : file.detail);
        case MacroImportProblem::kUnreadable:
        case MacroImportProblem::kNotMacroFile:
            break;
    }
    return path + ": " + file.detail;
}

}  // namespace r88
