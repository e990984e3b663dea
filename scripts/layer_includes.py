#!/usr/bin/env python3
"""Lists the include lines of the program's sources that cross the layers the
wrong way, and exits 1 when there is any.

The layers, from the bottom:
  platform/                      the OS boundary
  device/                        HID devices, command channel, worker threads
  keyboard/ mouse/ headset/ lighting/ macro/ profile/ update/
                                 the core of each subsystem (no Qt)
  ui/                            skin, notifications, controls (Qt)
  <subsystem>/qt/                pages and panels (Qt)
  app/                           the main window and its wiring
cli/ stands beside app/ on the core (app/ answers bus calls in its words); sim/ is the emulated hardware, which only
app/, cli/ and the test and measurement programs wire in.

Usage: layer_includes.py [ROOT]   (ROOT: the checkout, default: this script's)
"""
import os
import re
import sys

CORE_SUBSYSTEMS = {"keyboard", "mouse", "headset", "lighting", "macro", "profile", "update"}
SOURCE_FOLDERS = {"platform", "device", "ui", "app", "cli", "sim", "soundlib"} | CORE_SUBSYSTEMS
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def layer(path):
    """The layer of a path below the checkout (`keyboard/qt/x.h` -> 'panel')."""
    parts = path.split("/")
    top = parts[0]
    if top not in SOURCE_FOLDERS:
        return None
    if len(parts) > 2 and parts[1] == "qt":
        # The command line's own Qt part (the bus client) is the command line.
        return "cli" if top == "cli" else "panel"
    if top in CORE_SUBSYSTEMS:
        return "core"
    return top


# What each layer may include, besides itself.
ALLOWED = {
    "platform": set(),
    "device": {"platform"},
    # The sound library's interface header is the library's contract, read
    # as a system header would be.
    "core": {"platform", "device", "soundlib"},
    "soundlib": {"platform"},
    "sim": {"platform", "device", "core"},
    "ui": {"platform", "device", "core"},
    "panel": {"platform", "device", "core", "ui"},
    # The bus interface answers with the command line's report and apply
    # texts, so that a call through the program reads as r88ctl's own output.
    "app": {"platform", "device", "core", "ui", "panel", "sim", "cli"},
    "cli": {"platform", "device", "core", "ui", "panel", "sim"},
}


def wrong_way_includes(root):
    found = []
    for top in sorted(SOURCE_FOLDERS):
        for folder, _, files in os.walk(os.path.join(root, top)):
            for name in sorted(files):
                if not name.endswith((".h", ".cpp")):
                    continue
                full = os.path.join(folder, name)
                path = os.path.relpath(full, root)
                own = layer(path)
                with open(full, encoding="utf-8") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        target = layer(m.group(1))
                        if target is None or target == own or target in ALLOWED[own]:
                            continue
                        found.append(f"{path}:{number}: {own} includes {target}: {m.group(1)}")
    return found


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    found = wrong_way_includes(root)
    for line in found:
        print(line)
    print(f"{len(found)} include lines cross the layers the wrong way")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
