#pragma once
// What a macro write's result tells the user, for the keyboard's and the
// mouse's pages alike.
#include <string>

namespace r88 {

// The message a macro write result shows: -1 "message_text_7"; a positive
// excess n "message_text_16" formatted with n; 0 nothing (empty textId).
struct MacroResultMessage {
    std::string textId;
    int count = 0;
};
MacroResultMessage MacroResultMessageFor(int result);

}  // namespace r88
