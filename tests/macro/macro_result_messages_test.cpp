/*
 * A result of 0 maps to an empty text identifier and each failure to its own text; an excess
 * result such as 12 also keeps its count.
 */
#include "macro/macro_result_messages.h"

#include <gtest/gtest.h>

namespace r88 {
namespace {

TEST(MacroResultMessageTest, NothingForSuccessATextForEachFailure) {
    EXPECT_EQ(MacroResultMessageFor(0).textId, "");
    EXPECT_EQ(MacroResultMessageFor(-1).textId, "message_text_7");
    const MacroResultMessage excess = MacroResultMessageFor(12);
    EXPECT_EQ(excess.textId, "message_text_16");
    EXPECT_EQ(excess.count, 12);
}

}  // namespace
}  // namespace r88
