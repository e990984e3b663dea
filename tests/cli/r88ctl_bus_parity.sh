#!/usr/bin/env bash
# r88ctl gives the same output and exit status whether the program runs (its
# device commands then go through the program on the session bus) or not
# (they then work on the emulated devices directly). Run on a private session
# bus: dbus-run-session -- bash r88ctl_bus_parity.sh R88CTL PROGRAM
# Both runs start from one prepared state folder, each from its own copy.
# Exit 0 same, 1 different or the program did not come up, 77 skipped.
set -uo pipefail

ctl=$1
program=$2
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
    echo "bus parity: no session bus (run under dbus-run-session)" >&2
    exit 77
fi
if ! grep -q "com.vantiro.r88.Program" "$program"; then
    echo "bus parity: skipped, the program offers no session-bus interface" >&2
    exit 77
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/r88-bus-parity.XXXXXX")
program_pid=""
cleanup() {
    if [ -n "$program_pid" ]; then
        kill -TERM "$program_pid" 2>/dev/null
        wait "$program_pid" 2>/dev/null
    fi
    rm -rf "$work"
}
trap cleanup EXIT

# A private user: data, settings and the single-instance lock stay in here.
mkdir -p "$work/home" "$work/config" "$work/run"
chmod 700 "$work/run"
export HOME=$work/home XDG_DATA_HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run
export QT_QPA_PLATFORM=offscreen
# The program shows one mouse page, the receiver's when both connections are there; r88ctl
# takes the first connection it finds. With the receiver alone both reach the same one.
export R88_SIM_LEAVE_OUT=mouse

seed=$work/seed
sim() { "$ctl" --simulate --sim-state "$1" "${@:2}"; }

# The seed: every device has "Profile1" (current) and "Game", whose lighting differs.
for device in keyboard mouse mousepad headset; do
    sim "$seed" profile "$device" list >/dev/null || exit 1
done
for folder in keyboard mouse MousePad HD; do
    list=$seed/data/$folder/ProfileList.ini
    first=$(sed -n 's/.*"profileUUID" : "\([^"]*\)".*/\1/p' "$list" | head -n 1)
    [ -n "$first" ] || { echo "bus parity: no profile in $list" >&2; exit 1; }
    second=2026_01_01_00_00_00_001
    cp "$seed/data/$folder/$first.Json" "$seed/data/$folder/$second.Json"
    cat >"$list" <<EOF
{
   "profilelist" : [
      { "profileUUID" : "$first", "profileislink" : 0, "profilelinkmame" : "", "profilename" : "Profile1" },
      { "profileUUID" : "$second", "profileislink" : 0, "profilelinkmame" : "", "profilename" : "Game" }
   ],
   "profileselect" : 0
}
EOF
done
for device in keyboard mouse mousepad headset; do
    sim "$seed" profile "$device" select Game >/dev/null &&
        sim "$seed" light "$device" --effect 3 --brightness 1 --colour 9,8,7 >/dev/null &&
        sim "$seed" profile "$device" select Profile1 >/dev/null || exit 1
done

# A profile document to apply: the pad's own with other lighting.
pad_document=$work/pad.Json
sed -e 's/"SelectItem" : [0-9]*/"SelectItem" : 2/' -e 's/"Light" : [0-9]*/"Light" : 3/' \
    "$seed/data/MousePad/$(sed -n 's/.*"profileUUID" : "\([^"]*\)".*/\1/p' "$seed/data/MousePad/ProfileList.ini" | head -n 1).Json" \
    >"$pad_document"

commands=(
    "profile keyboard list"
    "profile keyboard select game"
    "profile keyboard list"
    "read keyboard"
    "light keyboard --effect 4 --brightness 2 --colour 10,20,30"
    "light keyboard --speed 1 --multicolour 1"
    "read keyboard"
    "profile keyboard select Profile1"
    "read keyboard"
    "profile mouse list"
    "light mouse --effect 3 --colour 0,0,255"
    "read mouse"
    "profile mousepad select GAME"
    "light mousepad --brightness 0 --direction 1"
    "read mousepad"
    "apply mousepad $pad_document"
    "read mousepad"
    "profile headset select Game"
    "light headset --effect 7"
    "read headset"
    "profile headset list"
    "macro keyboard write"
    "profile keyboard select Nowhere"
    "light keyboard --effect 18"
    "light mouse --brightness 9"
)

# Every command's output and exit status, the state folder given.
run_all() {
    local state=$1 line
    for line in "${commands[@]}"; do
        echo "\$ r88ctl $line"
        # shellcheck disable=SC2086  # the command lines are split on purpose
        sim "$state" $line 2>>"$work/stderr"
        echo "exit $?"
    done
}

# With the program running on its own copy of the seed.
cp -a "$seed" "$work/with"
"$program" --simulate --sim-state "$work/with" --hidden >"$work/program.log" 2>&1 &
program_pid=$!
ready=""
for _ in $(seq 1 300); do
    if ! kill -0 "$program_pid" 2>/dev/null; then
        echo "bus parity: the program ended early:" >&2
        cat "$work/program.log" >&2
        program_pid=""
        exit 1
    fi
    devices=$(gdbus call --session --dest com.vantiro.r88 --object-path /com/vantiro/r88 \
        --method com.vantiro.r88.Program.Devices 2>/dev/null)
    if [[ $devices == *"'keyboard'"* && $devices == *"'mouse'"* && $devices == *"'mousepad'"* &&
        $devices == *"'headset'"* ]]; then
        ready=yes
        break
    fi
    sleep 0.1
done
if [ -z "$ready" ]; then
    echo "bus parity: the program did not offer its devices on the bus within 30 s" >&2
    cat "$work/program.log" >&2
    exit 1
fi
run_all "$work/with" >"$work/with.txt"
kill -TERM "$program_pid"
wait "$program_pid" 2>/dev/null
program_pid=""

# Without it, on the other copy.
cp -a "$seed" "$work/without"
run_all "$work/without" >"$work/without.txt"

if ! diff -u --label "with the program" --label "without it" "$work/with.txt" "$work/without.txt"; then
    echo "bus parity: r88ctl's output differs with the program running" >&2
    echo "--- r88ctl's messages:" >&2
    cat "$work/stderr" >&2
    exit 1
fi
echo "bus parity: ${#commands[@]} commands gave the same output and exit status with and without the program"
exit 0
