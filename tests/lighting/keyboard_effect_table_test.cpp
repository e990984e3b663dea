// The keyboard's effect table: the light thread's entries are made from its
// rows, so an id the thread hands to the keyboard always has a renderer.
#include "lighting/keyboard_effect_table.h"

#include <gtest/gtest.h>

#include "lighting/light_effect_tables.h"

namespace r88 {
namespace {

TEST(KeyboardEffectTable, TheLightThreadsEntriesAreTheRowsEntries) {
    ASSERT_EQ(kKeyboardLightKind.effects.size(), kKeyboardEffectCount);
    for (std::size_t id = 0; id < kKeyboardEffectCount; ++id) {
        SCOPED_TRACE(id);
        const KeyboardEffectRow& row = KeyboardEffect(static_cast<std::uint8_t>(id));
        const LightEffectEntry& entry = EffectEntry(kKeyboardLightKind, static_cast<std::uint8_t>(id));
        EXPECT_EQ(entry.effect, row.entry.effect);
        EXPECT_EQ(entry.period, row.entry.period);
        // An own renderer is drawn by the id's row and only there.
        const bool own = entry.effect == LightEffect::kKindOwn;
        EXPECT_EQ(row.renderer != nullptr, own);
        EXPECT_EQ(entry.kindRenderer, own ? id : 0u);
    }
}

TEST(KeyboardEffectTable, AnIdPastTheTablePlaysASequenceWithoutAReaction) {
    for (const std::uint8_t id : {std::uint8_t{kKeyboardEffectCount}, std::uint8_t{255}}) {
        SCOPED_TRACE(int(id));
        const KeyboardEffectRow& row = KeyboardEffect(id);
        EXPECT_EQ(row.entry.effect, LightEffect::kSequence);
        EXPECT_TRUE(row.renderer == nullptr);
        EXPECT_TRUE(row.reaction == nullptr);
        // Prepared like most ids.
        EXPECT_TRUE(row.setUp != nullptr && row.setUp == KeyboardEffect(0).setUp);
    }
}

}  // namespace
}  // namespace r88
