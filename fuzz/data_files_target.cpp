// The small JSON files of the data folders, each through the code that
// reads it and, where the application writes it back after reading, that
// read-modify-write too. Byte 0 chooses the file; the rest is its text:
//   0 "ProfileList.ini"       the profile list's set-up and changes
//   1 "macro.config"          the macro list, its events and device image
//   2 "ShootData_<n>.Shoot"   a gun's pattern, as a user file and as an import
//   3 "kestra_light.config"   sequence names and the sequence it points to
//   4 "<Guid>.light"          a light sequence file, played
//   5 "Language.config"       the offered languages
//   6 "updatetime.config"     the date of the last update check
//   7 "default_light.json"    the built-in effect and area names
//   8 "main.ini"              the chosen background, read and written back
//   9 "device_state.config"   the units' kept slot maps and marks, read and written back
#include <string>
#include <vector>

#include "device/kept_unit_state.h"
#include "device/usb_device_core.h"
#include "fuzz/fuzz_files.h"
#include "fuzz/fuzz_targets.h"
#include "lighting/light_presets.h"
#include "lighting/light_sequence_player.h"
#include "macro/macro_store.h"
#include "mouse/shoot_store.h"
#include "profile/device_profile_list.h"
#include "profile/profile_data.h"
#include "ui/language_config.h"
#include "ui/skin_image_file.h"
#include "update/update_time_config.h"

namespace r88::fuzz {

namespace {

constexpr int kReaders = 10;
constexpr int kLightKinds = 5;  // the device kind indexes of the light documents

// An event file every macro list of the inputs may name ("Guid": "m1").
constexpr char kEventFile[] =
    R"({"MacroName":"m1","Guid":"m1","Version":1,"Events":[)"
    R"({"Action":"down","Type":1,"Button":4,"Delay":"10"},{"Action":"up","Type":1,"Button":4,"Delay":"20"}]})";
// A presets document naming the sequence "seq" of every kind.
constexpr char kPresetsFile[] =
    R"({"LightInfo":[[{"LightName":"s","Guid":"seq"}],[{"LightName":"s","Guid":"seq"}],)"
    R"([{"LightName":"s","Guid":"seq"}],[{"LightName":"s","Guid":"seq"}],[{"LightName":"s","Guid":"seq"}]]})";
// A sequence file for the presets documents of the inputs.
constexpr char kSequenceFile[] =
    R"({"LEDEffectList":[{"LEDREGMode":1,"LEDBrightness":4,"LEDSpeed":2,"LEDDirection":0,)"
    R"("LEDMultiColor":0,"red":255,"green":0,"blue":0,"Time":30,"Cyle":2}]})";

void ProfileList(const std::string& text) {
    const std::string folder = FreshFolder("profiles");
    WriteTextFile(folder + kProfileListFileName, text);
    CDeviceProfileList list;
    list.SetKind(kDeviceKeyboard);
    list.SetPaths(folder, folder + "missing-default.Json");
    list.Init();
    (void)list.Names();
    (void)list.GetCurrentName();
    list.Select(list.GetCount() - 1, false);
    list.RenameProfile("renamed");
    list.DeleteProfile();
    // The list file as another process may have left it, read again by a change.
    WriteTextFile(folder + kProfileListFileName, text);
    list.CopyProfile();
}

void MacroList(const std::string& text) {
    const std::string folder = FreshFolder("macros");
    WriteTextFile(folder + kMacroListFileName, text);
    WriteTextFile(folder + "m1.mac", kEventFile);
    CMacroStore store(folder);
    const std::vector<MacroEntry> entries = store.LoadMacroList();
    for (int i = 0; i < static_cast<int>(entries.size()) && i < 4; ++i) (void)store.LoadMacroEvents(i);
    (void)store.BuildMacroImage(1024);
    store.RenameMacro(0, "renamed");
    store.AddMacro();
    store.DeleteMacro(0);
}

void ShootFile(const std::uint8_t* data, std::size_t size) {
    const std::string folder = FreshFolder("shoot");
    const std::string path = WriteInputFile("import.Shoot", data, size);
    WriteTextFile(folder + ShootFileName(1), std::string(reinterpret_cast<const char*>(data), size));
    CShootStore store(folder, folder + "missing/");
    store.SelectGun(1);
    store.SelectBullet(kShootBulletCount - 1);
    (void)store.SelectedBulletValues();
    store.ImportGun(path);
    store.SaveBullet(store.SelectedBulletValues());
}

void PlaySteps(const std::vector<LightStep>& steps) {
    CUsbDeviceCore frame(nullptr);
    frame.SetLightCount(kTrailElements);
    CLightSequencePlayer player;
    player.Load(steps);
    for (std::uint32_t now : {0u, 5u, 40u, 1000u, 70000u}) player.Play(frame, now);
}

void LightPresets(const std::string& path, const std::string& folder) {
    CBasicProfiledata profile;
    profile.SetLightPresetsPath(path);
    const Json::Value document = profile.ReadLightPresets(path);
    for (int kind = 0; kind <= kLightKinds; ++kind) {
        LightPresetLists lists;
        TakeSequenceNames(document, kind, lists);
        (void)MouseLogoEffectName(lists, kMouseBuiltInEffects + 1);
        for (int i = 0; i < 2; ++i) PlaySteps(profile.ReadLedEffectList(kind, i));
    }
    LightPresetLists lists;
    LoadLightPresetLists(folder + "missing.json", path, 1, lists);
}

// A record read back from the text it is written as is the same record.
void SkinIni(const std::uint8_t* data, std::size_t size) {
    const std::optional<ui::SkinImageRecord> record = ui::ReadSkinIni(WriteInputFile("main.ini", data, size));
    if (!record) return;
    const std::optional<std::string> text = ui::SkinIniText(*record);
    if (!text) return;
    const std::optional<ui::SkinImageRecord> again = ui::ParseSkinIni(*text);
    if (!again || again->flags != record->flags || again->image != record->image) __builtin_trap();
}

// An entry written over whatever the file held reads back as written.
void KeptUnitStates(const std::string& text) {
    const std::string folder = FreshFolder("kept");
    WriteTextFile(folder + CKeptUnitStateFile::kFileName, text);
    const CKeptUnitStateFile file(folder);
    (void)file.Read("serial B");
    (void)file.Read("serial A");
    KeptUnitState state;
    state.slotCount = 126;
    state.slotOf.assign(126, 7);
    state.unfinishedWrite = true;
    if (!file.Write("serial A", state)) return;
    if (file.Read("serial A") != state) __builtin_trap();
}

void DefaultLightNames(const std::string& path) {
    const Json::Value document = CJsonFile().ReadJson(path);
    for (int kind = 0; kind <= kLightKinds; ++kind) {
        LightPresetLists lists;
        TakeDefaultLightNames(document, kind, lists);
        for (int effect : {0, kMouseBuiltInEffects - 1, kMouseBuiltInEffects, 255})
            (void)MouseLogoEffectName(lists, effect);
    }
}

}  // namespace

void FuzzDataFiles(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return;
    const int reader = data[0] % kReaders;
    ++data;
    --size;
    const std::string text(reinterpret_cast<const char*>(data), size);
    switch (reader) {
        case 0:
            return ProfileList(text);
        case 1:
            return MacroList(text);
        case 2:
            return ShootFile(data, size);
        case 3: {
            const std::string folder = FreshFolder("light");
            WriteTextFile(folder + "seq.light", kSequenceFile);
            WriteTextFile(folder + "kestra_light.config", text);
            return LightPresets(folder + "kestra_light.config", folder);
        }
        case 4: {
            const std::string folder = FreshFolder("light");
            WriteTextFile(folder + "seq.light", text);
            WriteTextFile(folder + "kestra_light.config", kPresetsFile);
            return LightPresets(folder + "kestra_light.config", folder);
        }
        case 5: {
            const std::vector<LanguageEntry> entries =
                ReadLanguageConfig(WriteInputFile("Language.config", data, size));
            (void)LanguageIndexOfId(entries, 2052);
            return;
        }
        case 6:
            (void)ReadLastCheckDate(WriteInputFile("updatetime.config", data, size));
            return;
        case 7:
            return DefaultLightNames(WriteInputFile("default_light.json", data, size));
        case 8:
            return SkinIni(data, size);
        default:
            return KeptUnitStates(text);
    }
}

}  // namespace r88::fuzz
