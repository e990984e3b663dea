// A lighting change from outside the panel: checked against the kind's
// offered effects and levels, stored in the profile as the panel stores it.
#include "lighting/light_change.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/json_file.h"
#include "profile/device_profile_list.h"
#include "tests/profile/profile_test_env.h"

namespace r88 {
namespace {

// One row per device kind: the kind's factory document, one effect id the kind's panel offers and
// one it refuses. The rows reuse the same change and expectations for every kind.
struct KindCase {
    int kind;
    const char* factory;  // its factory document
    int offeredEffect;    // one the panel offers
    int hiddenEffect;     // one the kind lists but does not offer (or past its list)
};

// The mouse and the mouse receiver share mouse.Json. The mouse's hidden 9 lies just past its
// effects 0-8. The mouse pad's 5 and the keyboard's 18 are listed ids that are not offered, as the
// refusal texts below show.
const KindCase kKinds[] = {
    {kDeviceKeyboard, "keyboard.Json", 25, 18}, {kDeviceMouse, "mouse.Json", 8, 9},
    {kDeviceMouseReceiver, "mouse.Json", 3, 9}, {kDeviceMousePad, "MousePad.Json", 6, 5},
    {kDeviceHeadset, "HD.Json", 8, 5},
};

class LightChangeTest : public test::ProfileHome {
protected:
    // Overwriting matters because every kind's case copies its factory onto the same current.Json.
    // Each case therefore starts from that kind's factory state and never from the previous kind's
    // result.
    std::string CopyFactory(const char* name) {
        const std::string path = Root() + "current.Json";
        std::filesystem::copy_file(DefaultDataFolder() + name, path,
                                   std::filesystem::copy_options::overwrite_existing);
        return path;
    }
};

TEST_F(LightChangeTest, EveryKindTakesItsOfferedValuesAndRefusesWhatItsPanelCannotSet) {
    for (const KindCase& k : kKinds) {
        SCOPED_TRACE(k.kind);
        // An empty offered list would mean the kind has no lighting, so every row must have at
        // least one effect.
        const std::vector<int> offered = OfferedLightEffects(k.kind);
        ASSERT_FALSE(offered.empty());
        // Each field sits at a bound of its accepted range: brightness 4 and speed 0 are the ends
        // of 0..4, and 0xFFFFFF is the largest 24-bit colour.
        LightChange all;
        all.effect = k.offeredEffect;
        all.brightness = 4;
        all.speed = 0;
        all.direction = 1;
        all.multicolour = 0;
        all.colour = 0xFFFFFF;
        EXPECT_EQ(LightChangeProblem(all, k.kind), "");
        // A default change sets nothing, so it has nothing to refuse.
        EXPECT_EQ(LightChangeProblem(LightChange{}, k.kind), "");

        struct Bad {
            LightChange change;
            const char* says;
        };
        // Each entry sets one field with designated initializers and leaves the rest at their
        // defaults. Effects -1 and 256 lie outside every kind's list. 0x1000000 is one past 24
        // bits.
        const Bad bad[] = {
            {{.effect = k.hiddenEffect}, "no effect"},
            {{.effect = -1}, "no effect"},
            {{.effect = 256}, "no effect"},
            {{.brightness = 5}, "brightness 5 is not 0..4"},
            {{.brightness = -1}, "brightness -1 is not 0..4"},
            {{.speed = 7}, "speed 7 is not 0..4"},
            {{.direction = 2}, "direction 2 is not 0 or 1"},
            {{.multicolour = -1}, "multicolour -1 is not 0 or 1"},
            {{.colour = 0x1000000u}, "not an RGB value"},
            // One bad value refuses the whole change.
            {{.effect = k.offeredEffect, .brightness = 2, .speed = 9}, "speed 9"},
        };
        // Only a substring of the message is checked, and the full text is printed when it is
        // missing.
        for (const Bad& b : bad) {
            const std::string problem = LightChangeProblem(b.change, k.kind);
            EXPECT_NE(problem.find(b.says), std::string::npos) << problem;
        }
    }
}

// The third argument is the offered list. The refusal names the kind and compresses the list into
// runs: {0..4, 6..8} reads "0-4, 6-8", and a lone id such as 25 stands alone. Kind 0 with an empty
// list gets its own message.
TEST(LightChange, TheRefusalOfAnEffectNamesTheKindAndWhatItHas) {
    EXPECT_EQ(LightChangeProblem({.effect = 9}, kDeviceMouse, {0, 1, 2, 3, 4, 5, 6, 7, 8}),
              "the mouse has no effect 9 (its effects: 0-8)");
    EXPECT_EQ(LightChangeProblem({.effect = 5}, kDeviceMousePad, {0, 1, 2, 3, 4, 6, 7, 8}),
              "the mouse pad has no effect 5 (its effects: 0-4, 6-8)");
    EXPECT_EQ(LightChangeProblem({.effect = 18}, kDeviceKeyboard, OfferedLightEffects(kDeviceKeyboard)),
              "the keyboard has no effect 18 (its effects: 0-17, 25, 27-28, 30-32, 34-36)");
    EXPECT_EQ(LightChangeProblem({.brightness = 1}, 0, {}), "this device has no lighting");
}

// ApplyLightChange keeps every field the change leaves unset from the old state. A colour is split
// into bytes: 0x102030 becomes red 0x10, green 0x20, blue 0x30.
TEST(LightChange, AColourEndsTheMulticolourFlagUnlessTheChangeSetsItToo) {
    LightState before;
    before.effect = 2;
    before.brightness = 3;
    before.speed = 1;
    before.direction = 1;
    before.multiColor = 1;
    before.red = 9;
    struct Case {
        LightChange change;
        LightState after;
    };
    // The expected states show the rules. A colour without a multicolour value clears multiColor.
    // A colour with multicolour 1 keeps the flag. The colour's bytes replace red 9 even when they
    // are zero. A change without a colour keeps red 9 and multiColor 1.
    const Case cases[] = {
        {{}, before},
        {{.colour = 0x102030},
         {.effect = 2,
          .brightness = 3,
          .speed = 1,
          .direction = 1,
          .multiColor = 0,
          .red = 0x10,
          .green = 0x20,
          .blue = 0x30}},
        {{.multicolour = 1, .colour = 0x0000FF},
         {.effect = 2, .brightness = 3, .speed = 1, .direction = 1, .multiColor = 1, .blue = 0xFF}},
        {{.effect = 4, .brightness = 0, .speed = 4, .direction = 0},
         {.effect = 4, .brightness = 0, .speed = 4, .direction = 0, .multiColor = 1, .red = 9}},
    };
    for (const Case& c : cases) EXPECT_EQ(ApplyLightChange(before, c.change), c.after);
}

TEST_F(LightChangeTest, TheStoredDocumentHoldsTheChangeAndEverythingElseAsItWas) {
    for (const KindCase& k : kKinds) {
        SCOPED_TRACE(k.factory);
        const std::string path = CopyFactory(k.factory);
        const Json::Value before = CJsonFile().ReadJson(path);
        // Brightness, direction and multicolour stay unset, so the factory values must survive.
        // Colour 0x0080FF splits into red 0, green 0x80, blue 0xFF.
        LightChange change;
        change.effect = k.offeredEffect;
        change.speed = 3;
        change.colour = 0x0080FF;
        const std::optional<LightState> stored = ApplyLightChangeToDocument(path, change);
        ASSERT_TRUE(stored);

        const Json::Value after = CJsonFile().ReadJson(path);
        const Json::Value& info = after["Device"][0]["LightInfo"];
        EXPECT_EQ(info["SelectItem"].asInt(), k.offeredEffect);
        // The brightness was not in the change, so "Light" must still hold the factory value.
        EXPECT_EQ(info["Light"].asInt(), before["Device"][0]["LightInfo"]["Light"].asInt());
        EXPECT_EQ(info["Speed"].asInt(), 3);
        EXPECT_EQ(info["MultiColor"].asInt(), 0);
        EXPECT_EQ(info["Red"].asInt(), 0);
        EXPECT_EQ(info["Green"].asInt(), 0x80);
        EXPECT_EQ(info["Blue"].asInt(), 0xFF);
        // Name, identifier and the device's other sections stay.
        Json::Value rest = after;
        // Putting the old LightInfo back and comparing the whole document shows that nothing
        // outside LightInfo was touched.
        rest["Device"][0]["LightInfo"] = before["Device"][0]["LightInfo"];
        EXPECT_EQ(rest, before);
        EXPECT_EQ(LightStateOfDocument(after), stored);
        // Brightness and direction are taken from the stored state because they differ between the
        // factory documents.
        EXPECT_EQ(LightSummaryLine(*stored), "light: effect " + std::to_string(k.offeredEffect) +
                                                 " brightness " + std::to_string(stored->brightness) +
                                                 " speed 3 direction " + std::to_string(stored->direction) +
                                                 " multicolour 0 colour 0,128,255");

        // A second change starts from what the first stored.
        ASSERT_TRUE(ApplyLightChangeToDocument(path, {.brightness = 1, .multicolour = 1}));
        // The second change sets multicolour 1 without a colour. The flag comes back on, and the
        // first change's colour 0,128,255 stays.
        const std::optional<LightState> second = LightStateOfDocument(CJsonFile().ReadJson(path));
        ASSERT_TRUE(second);
        EXPECT_EQ(LightSummaryLine(*second),
                  "light: effect " + std::to_string(k.offeredEffect) + " brightness 1 speed 3 direction " +
                      std::to_string(stored->direction) + " multicolour 1 colour 0,128,255");
    }
}

TEST_F(LightChangeTest, ADocumentWithoutADeviceSectionIsLeftAsItIs) {
    struct Case {
        const char* text;
    };
    // The cases are an empty file, text that is not JSON, no "Device" key, an empty "Device"
    // array, and a first device element that is not an object.
    const Case cases[] = {
        {""}, {"not json"}, {R"({"profilename": "P"})"}, {R"({"Device": []})"}, {R"({"Device": [3]})"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string path = Root() + "odd.Json";
        WriteFile(path, c.text);
        EXPECT_FALSE(ApplyLightChangeToDocument(path, {.brightness = 2}));
        // The refused document keeps its exact bytes and is not rewritten in another form.
        EXPECT_EQ(ReadFile(path), c.text);
        EXPECT_FALSE(LightStateOfDocument(CJsonFile().ReadJson(path)));
    }
    EXPECT_FALSE(ApplyLightChangeToDocument(Root() + "missing/none.Json", {.brightness = 2}));
    // A path under a folder that does not exist is refused without creating the folder.
    EXPECT_FALSE(std::filesystem::exists(Root() + "missing"));
}

TEST_F(LightChangeTest, WithTheFactoryDocumentGivenAMissingSectionIsCompletedFirst) {
    const std::string path = Root() + "bare.Json";
    // This profile has a name and identifier but no "Device" section.
    WriteFile(path, R"({"profilename": "Bare", "profileUUID": "u1"})");
    const std::optional<LightState> stored =
        ApplyLightChangeToDocument(path, {.speed = 1}, DefaultDataFolder() + "MousePad.Json");
    ASSERT_TRUE(stored);
    const Json::Value after = CJsonFile().ReadJson(path);
    const Json::Value factory = CJsonFile().ReadJson(DefaultDataFolder() + "MousePad.Json");
    EXPECT_EQ(after["profilename"].asString(), "Bare");
    EXPECT_EQ(after["profileUUID"].asString(), "u1");
    // With the factory path given, the missing LightList is copied from the factory. The expected
    // LightInfo is the factory's own with only "Speed" changed to 1.
    EXPECT_EQ(after["Device"][0]["LightList"], factory["Device"][0]["LightList"]);
    Json::Value light = factory["Device"][0]["LightInfo"];
    light["Speed"] = 1;
    EXPECT_EQ(after["Device"][0]["LightInfo"], light);
}

}  // namespace
}  // namespace r88
