#!/usr/bin/env python3
"""Writes the device strip's pictures, skin/common/device_ico/<kind>_<state>.svg.

Every kind gets four states on the same 44 x 44 tile: normal and selected, each
with and without the red dot of synchronised lighting. A kind is drawn once, as
a silhouette in the colour `c` (grey when normal, white when selected); red
details stay red in every state.

    python3 scripts/make_strip_pictures.py [SKIN_DIR]
"""
import os
import sys

RED = "#e01e37"
STATES = {
    # state: (tile fill, line colour)
    "normal": ("#1a1d23", "#8d94a0"),
    "selected": ("#3a1820", "#ffffff"),
}


def keyboard(c):
    keys = "".join(
        f'<rect x="{x}" y="{y}" width="3" height="2.6" fill="{c}"/>'
        for y, xs in ((17, (9, 13.5, 18, 22.5, 27, 31.5)), (21, (10.5, 15, 19.5, 24, 28.5, 33)))
        for x in xs)
    return (f'<rect x="6" y="14" width="32" height="16" rx="3" fill="none" stroke="{c}" stroke-width="1.6"/>'
            f'{keys}<rect x="13" y="25.5" width="18" height="2.4" fill="{c}"/>')


def compact_keyboard(c):
    # The second keyboard kind: a short board with a lit volume wheel.
    keys = "".join(
        f'<rect x="{x}" y="{y}" width="3" height="2.6" fill="{c}"/>'
        for y, xs in ((18, (8.5, 13, 17.5, 22)), (22, (10, 14.5, 19, 23.5)))
        for x in xs)
    return (f'<rect x="5" y="15" width="34" height="15" rx="3" fill="none" stroke="{c}" stroke-width="1.6"/>'
            f'{keys}<rect x="12" y="26" width="12" height="2.2" fill="{c}"/>'
            f'<circle cx="32" cy="22.5" r="3.6" fill="none" stroke="{c}" stroke-width="1.4"/>'
            f'<circle cx="32" cy="22.5" r="1.3" fill="{RED}"/>')


def mouse(c):
    return (f'<rect x="14" y="8" width="16" height="28" rx="8" fill="none" stroke="{c}" stroke-width="1.6"/>'
            f'<line x1="22" y1="8" x2="22" y2="19" stroke="{c}" stroke-width="1.4"/>'
            f'<rect x="20.8" y="11" width="2.4" height="5" rx="1.2" fill="{RED}"/>')


def mouse_pad(c):
    # A wide pad with its lit edge, its cable and a small mouse resting on it.
    return (f'<path d="M14 14 C14 9 19 10 19 6" fill="none" stroke="{c}" stroke-width="1.4" stroke-linecap="round"/>'
            f'<rect x="5" y="14" width="34" height="22" rx="4" fill="none" stroke="{c}" stroke-width="1.6"/>'
            f'<rect x="8" y="17" width="28" height="16" rx="2.2" fill="none" stroke="{RED}" stroke-width="1.1"/>'
            f'<rect x="24" y="20.5" width="7" height="10" rx="3.5" fill="{c}"/>')


def headset(c):
    # Band, two ear cups and the microphone boom with its lit tip.
    return (f'<path d="M10.5 25 V21 A11.5 11.5 0 0 1 33.5 21 V25" fill="none" stroke="{c}" stroke-width="1.8" '
            f'stroke-linecap="round"/>'
            f'<rect x="7" y="22" width="8" height="12" rx="3.2" fill="{c}"/>'
            f'<rect x="29" y="22" width="8" height="12" rx="3.2" fill="{c}"/>'
            f'<path d="M11 33 C11 37.5 15 38 19.5 38" fill="none" stroke="{c}" stroke-width="1.5" '
            f'stroke-linecap="round"/>'
            f'<circle cx="20.5" cy="38" r="1.8" fill="{RED}"/>')


def unknown(c):
    # A plug: what the strip shows for a kind it has no picture of.
    return (f'<g fill="none" stroke="{c}" stroke-width="1.7" stroke-linecap="round" stroke-linejoin="round">'
            '<line x1="22" y1="10" x2="22" y2="31"/><path d="M18.5 13.5 L22 9.5 L25.5 13.5"/>'
            '<path d="M22 26 L14 21 L14 17"/><path d="M22 23 L30 18 L30 15.5"/></g>'
            f'<circle cx="22" cy="33" r="2.6" fill="{c}"/><circle cx="14" cy="16" r="1.8" fill="{c}"/>'
            f'<rect x="28.4" y="13" width="3.2" height="3.2" fill="{c}"/>')


KINDS = {
    "keyboard": keyboard,
    "keyboard_compact": compact_keyboard,
    "mouse": mouse,
    "mousepad": mouse_pad,
    "headset": headset,
    "unknow_device": unknown,
}


def picture(draw, state, synchro):
    fill, line = STATES[state]
    dot = f'<circle cx="36" cy="8" r="4" fill="{RED}"/>' if synchro else ""
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="44" height="44" viewBox="0 0 44 44">'
            f'<rect x="1" y="1" width="42" height="42" rx="8" fill="{fill}" stroke="{line}" stroke-width="1.5"/>'
            f'{draw(line)}{dot}</svg>\n')


def main():
    skin = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "skin")
    folder = os.path.join(skin, "common", "device_ico")
    for kind, draw in KINDS.items():
        for state in STATES:
            for synchro in (False, True):
                name = f"{kind}_{'synchro_' if synchro else ''}{state}.svg"
                with open(os.path.join(folder, name), "w", encoding="utf-8") as f:
                    f.write(picture(draw, state, synchro))


if __name__ == "__main__":
    main()
