#pragma once
// What the macro panel needs from the device page it sits on and from the
// window that hosts the pages.
#include <QPoint>

namespace r88 {

class IMacroPage {
public:
    virtual ~IMacroPage() = default;
    // The macro list changed (added, renamed, deleted, imported): the
    // key-assignment panel's macro combo, the page's lists and the key labels
    // follow.
    virtual void MacroListChanged() = 0;
    // A macro's events were saved to its file. The device is not written
    // here: its macro image goes with the writes that carry it (profile
    // selection, reset, the key panel's save), once per write.
    virtual void MacrosSaved() {}
};

class IMacroPanelHost {
public:
    virtual ~IMacroPanelHost() = default;
    // Installs the input capture of `kind` and disables the device strip and
    // the profile panel; false when no capture could be installed.
    virtual bool BeginCapture(int kind) = 0;
    // Removes the capture and enables the strip and the profile panel.
    virtual void EndCapture() = 0;
    // Whether the running capture reads the whole desktop (else only the
    // keys and buttons given to our window).
    virtual bool DesktopCapture() const = 0;
    // Whether the running capture's desktop keys still reach the other
    // programs (read, not taken).
    virtual bool KeysReachOtherPrograms() const { return false; }
    // Opens the row menu at a screen position; its command comes back
    // through the panel's HandleMenuCommand.
    virtual void OpenRowMenu(QPoint globalPos) = 0;
};

}  // namespace r88
