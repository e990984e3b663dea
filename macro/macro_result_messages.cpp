/*
 * Maps a macro write result to the text id and count a page shows for it.
 */
#include "macro/macro_result_messages.h"

namespace r88 {

MacroResultMessage MacroResultMessageFor(int result) {
    if (result == -1) return {"message_text_7", 0};
    if (result > 0) return {"message_text_16", result};
    return {};
}

}  // namespace r88
