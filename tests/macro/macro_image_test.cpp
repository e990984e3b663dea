/*
 * Checks how macro events become device bytes and how event files are read. EncodeMacroEvent turns
 * one event into four bytes. ReadMacroEvents and MacroEventFileProblem read and vet a JSON event
 * file. BuildMacroImage lays the macros out as a header, block offsets and one block per macro,
 * and refuses images that exceed the capacity. Tables of cases pair inputs with the expected
 * bytes, events, trace messages or problem texts, including out-of-range delays and buttons.
 */
#include "macro/macro_image.h"

#include <gtest/gtest.h>

#include <vector>

#include "macro/macro_records.h"
#include "platform/trace.h"

namespace r88 {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds a key event from an action text, a usage and a delay.
MacroEvent Key(const char* action, int usage, std::int64_t delay) {
    return {action, kMacroTypeKey, usage, delay};
}

TEST(MacroRecords, EncodesDelayTypeWithDownBitAndButton) {
    struct Case {
        MacroEvent event;
        std::array<std::uint8_t, 4> bytes;
    };
    // The bytes are the delay as a little-endian 16-bit value, then the type with bit 7 set for a
    // down action, then the button. A delay of 300 is 0x012C, giving 0x2C 0x01. A key type gives
    // 0x0A when up and 0x8A when down.
    const Case cases[] = {
        {Key("down", 0x04, 300), {0x2C, 0x01, 0x8A, 0x04}},
        {Key("up", 0x04, 0), {0x00, 0x00, 0x0A, 0x04}},
        // Played as the editor shows it: held to 0..65535.
        {Key("down", 0x04, 70000), {0xFF, 0xFF, 0x8A, 0x04}},
        {Key("up", 0x04, -5), {0x00, 0x00, 0x0A, 0x04}},
        {Key("up", 0x04, 65536 + 300), {0xFF, 0xFF, 0x0A, 0x04}},
        {{"down", kMacroTypeMouseButton, 0x02, 65535}, {0xFF, 0xFF, 0x81, 0x02}},
        {{"Down", kMacroTypeMoveY, 255, 1}, {0x01, 0x00, 0x05, 0xFF}},  // only "down" sets bit 7
        // A button the byte cannot hold plays no key, never its low byte (300 would be Space).
        {{"down", kMacroTypeMoveY, 300, 1}, {0x01, 0x00, 0x85, 0x00}},
        {Key("down", 0x104, 0), {0x00, 0x00, 0x8A, 0x00}},
        {Key("down", -1, 0), {0x00, 0x00, 0x8A, 0x00}},
    };
    // The delay is attached to each failure to tell the cases apart.
    for (const Case& c : cases) EXPECT_EQ(EncodeMacroEvent(c.event), c.bytes) << c.event.delay;
}

TEST(MacroRecords, EveryEventKeepsItsPlaceWhateverItsDelayText) {
    Json::Reader reader;
    Json::Value file;
    ASSERT_TRUE(reader.parse(R"({"Events": [
        {"Action": "down", "Type": 10, "Button": 4, "Delay": "300"},
        {"Action": "up", "Type": 10, "Button": 4, "Delay": 70000},
        {"Action": "down", "Type": 9, "Button": 2, "Delay": "abc"},
        {"Action": "up", "Type": 9, "Button": 2, "Delay": "12ms"},
        {"Action": "down", "Type": 1, "Button": 1, "Delay": ""},
        {"Action": "up", "Type": 1, "Button": 1},
        7,
        {"Action": "down", "Type": 5, "Button": 20, "Delay": "-5"},
        {"Action": "down", "Type": 10, "Button": 5, "Delay": "1.5"},
        {"Action": "up", "Type": 10, "Button": 5, "Delay": 2.75},
        {"Action": "down", "Type": 10, "Button": 6, "Delay": "+40"},
        {"Action": "up", "Type": 10, "Button": 6, "Delay": "99999999999999999999999999"},
        {"Action": "down", "Type": 10, "Button": 7, "Delay": [1]},
        {"Action": "up", "Type": 10, "Button": 7, "Delay": true}
    ]})",
                             file));
    TraceCapture trace;
    const std::vector<MacroEvent> events = ReadMacroEvents(file);
    // Text delays are read by their leading digits with an optional sign ("12ms" is 12, "+40" is
    // 40, "1.5" is 1). Numbers are truncated (2.75 is 2). Text with no digits, empty text, a
    // missing field, a list or a boolean reads as 0. The non-object entry 7 is dropped. Values are
    // not clamped here, so 70000 and -5 stay as read.
    const std::vector<MacroEvent> expected = {
        Key("down", 4, 300), Key("up", 4, 70000),    {"down", 9, 2, 0},   {"up", 9, 2, 12},
        {"down", 1, 1, 0},   {"up", 1, 1, 0},        {"down", 5, 20, -5}, Key("down", 5, 1),
        Key("up", 5, 2),     Key("down", 6, 40),     Key("up", 6, std::int64_t{1} << 40),
        Key("down", 7, 0),   Key("up", 7, 0)};
    EXPECT_EQ(events, expected);
    // Messages use the entry's position in the file, so the events after the dropped entry keep
    // their original indexes.
    EXPECT_TRUE(trace.Contains("event 2 has no decimal \"Delay\", read as 0"));
    EXPECT_TRUE(trace.Contains("event 8 has no decimal \"Delay\", read as 1"));
    EXPECT_FALSE(trace.Contains("event 0 "));
    EXPECT_TRUE(trace.Contains("event 6 is not an event"));

    // What the editor shows and saves.
    EXPECT_EQ(ShownDelay(70000), 65535);
    EXPECT_EQ(ShownDelay(65534), 65534);
    EXPECT_EQ(ShownDelay(-5), 0);
    EXPECT_EQ(MacroEventToJson(Key("up", 4, 70000))["Delay"].asString(), "65535");
}

TEST(MacroRecords, AnImportTakesOnlyEventsItCanPlay) {
    struct Case {
        const char* json;
        const char* problem;  // "" when taken
    };
    // A problem passes if its expected text appears anywhere in the returned message, and an empty
    // message means the file is accepted. A file without Events is accepted, a fractional delay
    // text is accepted, and buttons outside 0..255, including -1 and 1e30, are refused.
    const Case cases[] = {
        {R"({"Events": [{"Action": "down", "Type": 10, "Button": 4, "Delay": "1.5"}]})", ""},
        {R"({"Events": [{"Action": "down", "Type": 10, "Button": 255, "Delay": 3}]})", ""},
        {R"({"Version": 64})", ""},
        {R"([])", "not a JSON object"},
        {R"({"Events": 3})", "\"Events\" is not a list"},
        {R"({"Events": [{"Delay": "1"}, 4]})", "event 1 is not an event"},
        {R"({"Events": [{"Action": "down", "Type": 10, "Button": 4, "Delay": "soon"}]})",
         "event 0 has no number in \"Delay\""},
        {R"({"Events": [{"Action": "down", "Type": 10, "Button": 300, "Delay": "1"}]})",
         "event 0 has a \"Button\" outside 0..255"},
        {R"({"Events": [{"Action": "down", "Type": 10, "Button": -1, "Delay": "1"}]})",
         "event 0 has a \"Button\" outside 0..255"},
        {R"({"Events": [{"Action": "down", "Type": 10, "Button": 1e30, "Delay": "1"}]})",
         "event 0 has a \"Button\" outside 0..255"},
    };
    for (const Case& c : cases) {
        Json::Value document;
        ASSERT_TRUE(Json::Reader().parse(c.json, document)) << c.json;
        const std::string problem = MacroEventFileProblem(document);
        if (*c.problem == '\0')
            EXPECT_EQ(problem, "") << c.json;
        else
            EXPECT_NE(problem.find(c.problem), std::string::npos) << c.json << ": " << problem;
    }
}

// The length L is a 16-byte header plus 2 offset bytes per macro plus a 4-byte count per block
// plus 4 bytes per event: 16 + 4 + 4 + 12 + 4 = 40. Offsets 20 and 36 point at each block's count.
TEST(MacroImage, LaysOutHeaderOffsetsAndBlocks) {
    const std::vector<std::vector<MacroEvent>> macros = {
        {Key("down", 0x04, 300), Key("up", 0x04, 0), Key("down", 0x05, 70000)}, {}};
    const MacroImage image = BuildMacroImage(macros, 256);
    ASSERT_EQ(image.result, 0);
    // clang-format off
    const Bytes expected = {
        0xAA, 0x55, 40, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // header, L = 40, n = 2
        20, 0, 36, 0,                                           // block offsets
        3, 0, 0, 0,                                             // block 1: 3 events
        0x2C, 0x01, 0x8A, 0x04, 0x00, 0x00, 0x0A, 0x04, 0xFF, 0xFF, 0x8A, 0x05,
        0, 0, 0, 0,                                             // block 2: no events
    };
    // clang-format on
    EXPECT_EQ(image.bytes, expected);
}

TEST(MacroImage, RefusesWhatDoesNotFitWithTheExcessInEvents) {
    // The result is 0 when the image fits; otherwise it is the excess divided by four, plus one,
    // and no bytes are returned. For 40 + 28 events, L = 16 + 4 + 8 + 272 = 300, and (300 - 256) /
    // 4 + 1 = 12.
    const struct {
        std::size_t events1, events2, capacity;
        int result;
        std::size_t length;
    } table[] = {
        {40, 28, 256, 12, 0},            // L = 300: (300 - 256) / 4 + 1
        {20, 37, 256, 0, 256},           // exactly full
        {0, 0, 27, 1, 0},                // 28 bytes against 27
        {16376, 0, 1u << 20, 0, 65532},  // the largest image a 16-bit length holds
        {16377, 0, 1u << 20, 1, 0},      // a capacity above 65535 counts as 65535
    };
    for (const auto& c : table) {
        const std::vector<std::vector<MacroEvent>> macros = {std::vector<MacroEvent>(c.events1),
                                                             std::vector<MacroEvent>(c.events2)};
        const MacroImage image = BuildMacroImage(macros, c.capacity);
        EXPECT_EQ(image.result, c.result) << c.events1 << "+" << c.events2;
        EXPECT_EQ(image.bytes.size(), c.length) << c.events1 << "+" << c.events2;
    }
}

TEST(MacroImage, NoMacrosGiveNothingToSend) {
    // An empty macro list succeeds with no bytes at all, not even a header.
    const MacroImage image = BuildMacroImage({}, 256);
    EXPECT_EQ(image.result, 0);
    EXPECT_TRUE(image.bytes.empty());
}

}  // namespace
}  // namespace r88
