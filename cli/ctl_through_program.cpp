// The device commands of r88ctl through the running program: the program
// owns the devices while it runs, so r88ctl asks it to do what it would do
// itself and prints what it answers, with the same lines and exit codes.
#include <filesystem>
#include <system_error>

#include "cli/ctl.h"
#include "cli/running_program.h"
#include "platform/hid_path.h"
#include "platform/json_file.h"

namespace r88 {
namespace {

// An absolute, canonical folder name; "" stays "" (no state folder). A
// folder that does not exist yet is made absolute only.
std::string CanonicalFolder(const std::string& folder) {
    if (folder.empty()) return {};
    std::error_code ec;
    std::filesystem::path path = std::filesystem::canonical(folder, ec);
    if (ec) path = std::filesystem::absolute(folder, ec).lexically_normal();
    std::string text = path.string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

// How early the discovery finds the interface at `path`: its row in the
// supported interfaces (the discovery's slots are the rows, in order).
size_t DiscoveryRank(const std::string& path, const DeviceTables& tables) {
    for (size_t row = 0; row < tables.interfaces.size(); ++row) {
        const SupportedInterface& s = tables.interfaces[row];
        if (s.subType == kSubTypeCommand && s.vendorId == ParseVendorId(path) &&
            s.productId == ParseProductId(path) && s.interfaceNumber == ParseInterfaceNumber(path) &&
            s.collectionNumber == ParseCollectionNumber(path))
            return row;
    }
    return tables.interfaces.size();
}

void PrintLines(const std::vector<std::string>& lines, std::ostream& out) {
    for (const std::string& line : lines) out << line << '\n';
}

int Failure(const ProgramReply& reply, std::ostream& err) {
    err << "r88ctl: " << (reply.message.empty() ? reply.error : reply.message) << '\n';
    return ExitCodeOfProgramError(reply.error);
}

}  // namespace

std::optional<std::string> ChooseProgramDevice(const std::vector<ProgramDevice>& devices,
                                               const std::string& kind, const DeviceTables& tables) {
    const ProgramDevice* chosen = nullptr;
    size_t chosenRank = 0;
    for (const ProgramDevice& d : devices) {
        if (d.kind != kind) continue;
        const size_t rank = DiscoveryRank(d.path, tables);
        if (chosen == nullptr || rank < chosenRank) {
            chosen = &d;
            chosenRank = rank;
        }
    }
    if (chosen == nullptr) return std::nullopt;
    return chosen->object;
}

bool UseRunningProgram(IRunningProgram* program, bool simulate,
                       const std::optional<std::string>& stateFolder) {
    if (program == nullptr || !program->Running()) return false;
    const std::optional<ProgramSimulation> started = program->Simulation();
    if (!started) return false;
    // Real devices and emulated ones are never mixed up, nor two state folders.
    if (!simulate) return !started->simulated;
    return started->simulated &&
           CanonicalFolder(started->stateFolder) == CanonicalFolder(stateFolder.value_or(std::string()));
}

int RunThroughProgram(IRunningProgram& program, const std::vector<std::string>& command,
                      const LightChange& light, const DeviceTables& tables, std::ostream& out,
                      std::ostream& err) {
    const std::string& verb = command.at(0);
    const std::string& kind = command.at(1);
    const bool read = verb == "read";
    const auto emptyJson = [&] {
        if (read) out << CJsonFile::StyledText(Json::Value(Json::objectValue));
    };
    const std::optional<std::vector<ProgramDevice>> devices = program.Devices();
    const std::optional<std::string> device =
        devices ? ChooseProgramDevice(*devices, kind, tables) : std::optional<std::string>();
    if (!device) {
        err << "r88ctl: no device: " << kind << '\n';
        emptyJson();
        return 1;
    }
    ProgramReply reply;
    if (verb == "apply") {
        // The program runs elsewhere: a relative name means nothing there.
        std::error_code ec;
        const std::filesystem::path file = std::filesystem::absolute(command.at(2), ec);
        reply = program.ApplyProfile(*device, ec ? command.at(2) : file.lexically_normal().string());
    } else if (read) {
        reply = program.ReadSettings(*device);
    } else if (verb == "macro") {
        reply = program.WriteMacros(*device);
    } else if (verb == "light") {
        reply = program.SetLighting(*device, light);
    } else if (verb == "profile" && command.at(2) == "select") {
        reply = program.SelectProfile(*device, command.at(3));
    } else {
        reply = program.Profiles(*device);
        if (!reply.Ok()) return Failure(reply, err);
        int current = -1;
        for (size_t i = 0; i < reply.lines.size() && current < 0; ++i)
            if (reply.lines[i] == reply.current) current = static_cast<int>(i);
        PrintProfileList(reply.lines, current, out);
        return 0;
    }
    if (!reply.Ok()) {
        const int code = Failure(reply, err);
        emptyJson();
        return code;
    }
    if (read) {
        out << reply.text;
        if (!reply.text.empty() && reply.text.back() != '\n') out << '\n';
        return 0;
    }
    PrintLines(reply.lines, out);
    return 0;
}

}  // namespace r88
