#pragma once
// The interface's DPI. Qt scales for the screen itself; this value is the
// one the windows are laid out for, and only the listed steps are accepted.

namespace r88::ui {

class CToolkitDpi {
public:
    static bool IsSupported(int dpi);  // 48, 72, 96, 120, 144, 168, 192
    // The value itself when supported; otherwise the trace line `complaint` and 96.
    static int Checked(int dpi, const char* complaint);
    static int Current();
    static void SetAll(int dpi);  // applies to every window
    // A length laid out for 96 DPI, at the current DPI.
    static int Scale(int px);
};

// The DPI every message box is laid out for, whatever the window's.
inline constexpr int kMessageDpi = 96;

}  // namespace r88::ui
