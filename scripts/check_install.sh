#!/usr/bin/env bash
# Installs a build into a staging folder and checks the installed tree: every
# file in its place, the desktop entry and the metainfo valid, and the
# installed programs start from there and find their data on their own.
# Usage: check_install.sh BUILD_DIR. Exit 77 (skipped) when a validator is missing.
set -euo pipefail
build=$(cd "${1:?usage: check_install.sh BUILD_DIR}" && pwd)

for tool in desktop-file-validate appstreamcli; do
    if ! command -v "$tool" >/dev/null; then
        echo "check_install: $tool is missing (scripts/setup.sh installs it); skipped"
        exit 77
    fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
stage="$work/stage"
cmake --install "$build" --prefix "$stage" >"$work/install.log"

libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:[A-Z]*=//p' "$build/CMakeCache.txt")
expected=(
    bin/vantiro-r88
    bin/r88ctl
    "${libdir:-lib}/vantiro-r88/SDK/libr88sound.so"
    share/vantiro-r88/skin
    share/vantiro-r88/DefaultData/keyboard.Json
    share/vantiro-r88/Font
    share/vantiro-r88/lang/en.qm
    share/vantiro-r88/lang/zh_CN.qm
    lib/udev/rules.d/70-vantiro-r88.rules
    share/applications/vantiro-r88.desktop
    share/metainfo/com.vantiro.r88.metainfo.xml
    share/icons/hicolor/scalable/apps/vantiro-r88.svg
    share/man/man1/vantiro-r88.1.gz
    share/man/man1/r88ctl.1.gz
    share/bash-completion/completions/r88ctl
    share/doc/vantiro-r88/copyright
    share/doc/vantiro-r88/changelog.gz
    share/kwin/scripts/vantiro-r88-focus/metadata.json
    share/kwin/scripts/vantiro-r88-focus/contents/code/main.js
)
for size in 16 22 24 32 48 64 128 256; do
    expected+=("share/icons/hicolor/${size}x${size}/apps/vantiro-r88.png")
done

failed=0
fail() {
    echo "check_install: $*"
    failed=1
}
for f in "${expected[@]}"; do
    [ -e "$stage/$f" ] || fail "missing $f"
done
# A shared object never goes under share/.
if find "$stage/share" -name '*.so*' | grep -q .; then fail "shared object under share/"; fi

desktop-file-validate "$stage/share/applications/vantiro-r88.desktop" || fail "desktop entry refused"
appstreamcli validate --no-net "$stage/share/metainfo/com.vantiro.r88.metainfo.xml" >"$work/appstream.log" ||
    { cat "$work/appstream.log"; fail "metainfo refused"; }

# The installed programs on their own: no data folder from outside, a private home.
home="$work/home"
mkdir -p "$home/runtime"
chmod 700 "$home/runtime"
run() {
    env -u VANTIRO_DATA_DIR HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" \
        XDG_STATE_HOME="$home/state" XDG_CACHE_HOME="$home/cache" XDG_RUNTIME_DIR="$home/runtime" \
        QT_QPA_PLATFORM=offscreen timeout 60 "$@"
}
if run "$stage/bin/vantiro-r88" --simulate --screenshot "$work/window.png" 2>"$work/app.err"; then
    [ -s "$work/window.png" ] || fail "the installed program wrote no picture"
    # Missing skin, fonts or languages are reported on stderr as "vantiro-r88: ...".
    if grep -q '^vantiro-r88:' "$work/app.err"; then
        cat "$work/app.err"
        fail "the installed program complained"
    fi
else
    cat "$work/app.err"
    fail "the installed program did not start from $stage"
fi
# r88ctl reads the factory profiles from the data folder for render.
run "$stage/bin/r88ctl" render keyboard --frames 1 >"$work/frames.txt" 2>"$work/ctl.err" ||
    { cat "$work/ctl.err"; fail "the installed r88ctl found no factory data"; }
run "$stage/bin/r88ctl" --simulate info >/dev/null 2>"$work/ctl.err" ||
    { cat "$work/ctl.err"; fail "the installed r88ctl did not reach the emulated devices"; }

# The completion offers the commands and the device names (bash-completion's helpers stubbed).
completion=$(bash -c '
    _init_completion() { cur=${COMP_WORDS[COMP_CWORD]}; prev=${COMP_WORDS[COMP_CWORD-1]}; words=("${COMP_WORDS[@]}"); cword=$COMP_CWORD; }
    source "$1"
    for line in "r88ctl |" "r88ctl read |" "r88ctl --simulate apply |" "r88ctl profile mouse |" "r88ctl light headset --speed 2 |"; do
        read -ra COMP_WORDS <<<"${line%|}"; COMP_WORDS+=(""); COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
        COMPREPLY=(); _r88ctl; echo "${COMPREPLY[*]}"
    done' _ "$stage/share/bash-completion/completions/r88ctl")
expected_completion="list info apply read profile light dump macro sound render --simulate --sim-state --trace --help
keyboard mouse mousepad headset --help
keyboard mouse mousepad headset --help
list select
--effect --brightness --speed --direction --multicolour --colour"
[ "$completion" = "$expected_completion" ] || fail "the completion offers: $completion"

[ "$failed" -eq 0 ] && echo "check_install: ${#expected[@]} files in place, entries valid, programs start"
exit "$failed"
