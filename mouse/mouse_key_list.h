#pragma once
// The mouse's logical buttons as its page shows and edits them: the key list
// completed for the eleven buttons, each button's name, the label of what a
// button sends, and the rule that a mouse always keeps a left click.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mouse/mouse_records.h"
#include "profile/profile_records.h"

namespace r88 {

// The code of the left mouse button.
inline constexpr KeyAssignment kLeftClickCode{assign_type::kMouseButton, 0x01, 0x00};

// Text id of logical button `button`'s name, or nullptr past the last button.
const char* MouseButtonNameId(std::size_t button);

// The profile's key list as the page keeps it: one pair per logical button,
// in button order. Buttons the list does not reach get their factory code as
// current and default; entries past the last button are dropped.
std::vector<KeyAssignmentPair> CompleteMouseKeyList(std::vector<KeyAssignmentPair> list);

// Whether giving `button` the code `code` would take away the list's last
// left click: the button sends left click now, the new code does not, and no
// other button sends it. A list that has no left click already is not made
// any worse, so such a change is allowed.
bool TakesLastLeftClick(const std::vector<KeyAssignmentPair>& list, std::size_t button,
                        const KeyAssignment& code);

// The label a button's row and tooltip show for its current code, as the
// user reads it (text ids through `resolve`); nullopt when the code's type
// gives no label.
std::optional<std::string> MouseButtonLabel(const KeyAssignment& code,
                                            const std::vector<std::string>& macroNames,
                                            const std::function<std::string(std::string_view)>& resolve);

}  // namespace r88
