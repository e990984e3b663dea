#pragma once
// The window messages of captured input: what the capture hooks carry in
// wParam and what the macro recorder turns into events.

namespace r88 {

namespace macro_msg {
inline constexpr unsigned kKeyDown = 0x100;
inline constexpr unsigned kKeyUp = 0x101;
inline constexpr unsigned kSysKeyDown = 0x104;
inline constexpr unsigned kSysKeyUp = 0x105;
inline constexpr unsigned kLButtonDown = 0x201;
inline constexpr unsigned kLButtonUp = 0x202;
inline constexpr unsigned kRButtonDown = 0x204;
inline constexpr unsigned kRButtonUp = 0x205;
inline constexpr unsigned kMButtonDown = 0x207;
inline constexpr unsigned kMButtonUp = 0x208;
inline constexpr unsigned kXButtonDown = 0x20B;
inline constexpr unsigned kXButtonUp = 0x20C;
}  // namespace macro_msg

}  // namespace r88
