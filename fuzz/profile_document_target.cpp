// A profile document as each kind's profile data reads it: every section
// reader, then a save of what was read.
#include "fuzz/fuzz_files.h"
#include "fuzz/fuzz_targets.h"
#include "profile/profile_data.h"

namespace r88::fuzz {

namespace {
void ReadCommon(CBasicProfiledata& p) {
    p.ReadLightState();
    p.ReadLightList();
    p.ReadKeyList();
}
}  // namespace

void FuzzProfileDocument(const std::uint8_t* data, std::size_t size) {
    const std::string path = WriteInputFile("profile.Json", data, size);
    // No factory document: a section missing from the input stays missing.
    {
        CKeyboardProfiledata p;
        p.SetDocumentPath(path);
        p.Load(path);
        ReadCommon(p);
        p.ReadKeyboardSystem();
        const int group = p.ReadCustomLightGroup();
        p.ReadCustomLightColours(group, 126);
        p.Save();
    }
    {
        CMouseProfiledata p;
        p.SetDocumentPath(path);
        p.Load(path);
        ReadCommon(p);
        p.ReadDpiStages();
        p.ReadMouseSystem();
        p.ReadCorrections();
        p.Save();
    }
    {
        CHs6533Profiledata p;
        p.SetDocumentPath(path);
        p.Load(path);
        ReadCommon(p);
        const HeadsetSystemSettings s = p.ReadHeadsetSystem();
        p.ReadEqBands(s.values[HeadsetSystemSettings::kEqType]);
        const std::vector<std::string> names = p.ReadCustomEqNames();
        p.ReadCustomEqBands(s.values[HeadsetSystemSettings::kCustomEqSeletIndex]);
        p.WriteCustomEqNames(names);
        p.Save();
    }
}

}  // namespace r88::fuzz
