#!/bin/bash
# Runs in the guest once the host's root is in place (tests/kernel/guest/init):
# the USB, HID and sound drivers, udev with the project's rule, the devices
# from tests/kernel, then kernel_checks. Results go to /kt-out; the machine
# then stops itself.
. /kt-out/env   # written by scripts/kernel-test.sh
export PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
say() { echo "guest: T+$(cut -d' ' -f1 /proc/uptime) $*"; }
finish() { echo "$1" > /kt-out/rc; sync; echo b > /proc/sysrq-trigger; sleep 10; }
wait_for() {  # TENTHS COMMAND...: polls every 0.1 s
  local tries=$1; shift
  for _ in $(seq "$tries"); do "$@" && return 0; sleep 0.1; done
  return 1
}
KVER=$(uname -r)
mkdir -p /lib/modules && ln -sfn "$KERNEL_DIR/lib/modules/$KVER" "/lib/modules/$KVER"
mountpoint -q /run || mount -t tmpfs run /run
modprobe configfs && mount -t configfs none /sys/kernel/config
# Two device controllers: the keyboard and a stranger with other ids.
modprobe dummy_hcd num=2 && modprobe -a libcomposite usb_f_hid vhci-hcd usbhid hid_generic snd-usb-audio ||
  say "a driver did not load"
say "drivers loaded"

# udev from the extracted Debian package (the host has none); no coldplug: the devices come after it.
mkdir -p /lib/udev /lib/systemd /etc/udev/rules.d /run/udev
cp -a "$UDEV_ROOT"/lib/udev/rules.d "$UDEV_ROOT"/lib/udev/*_id /lib/udev/
cp -a "$UDEV_ROOT"/etc/udev/udev.conf /etc/udev/
cp -a "$UDEV_ROOT"/bin/udevadm /bin/ && cp -a "$UDEV_ROOT"/lib/systemd/systemd-udevd /lib/systemd/
install -m 644 "$R88_SRC/data/udev/70-vantiro-r88.rules" /etc/udev/rules.d/
/lib/systemd/systemd-udevd --daemon --resolve-names=never || say "udevd did not start"
udevadm settle -t 20
say "udev up"

WORK=$(mktemp -d)
export HOME=$WORK/home XDG_RUNTIME_DIR=$WORK/run
export XDG_DATA_HOME=$HOME/data XDG_CONFIG_HOME=$HOME/config XDG_STATE_HOME=$HOME/state XDG_CACHE_HOME=$HOME/cache
mkdir -p "$HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
STRANGER=1209:0001
"$R88_BIN/kernel_hid_gadget" keyboard r88-keyboard dummy_udc.0 --control "$WORK/keyboard.ctl" 2>"$WORK/keyboard.log" &
"$R88_BIN/kernel_hid_gadget" mouse stranger dummy_udc.1 --ids $STRANGER 2>"$WORK/stranger.log" &
"$R88_BIN/kernel_usbip_headset" --control "$WORK/headset.ctl" 2>"$WORK/headset.log" &
"$R88_BIN/kernel_usbip_pad" 1 --control "$WORK/pad.ctl" --light-stats "$WORK/pad-light.txt" 2>"$WORK/pad.log" &
hidraw_count() { [ "$(ls /sys/class/hidraw 2>/dev/null | wc -l)" -ge 6 ]; }
headset_card() { grep -qs 0d8c:01da /proc/asound/card*/usbid; }
wait_for 150 hidraw_count || say "not every hidraw node came: $(ls /sys/class/hidraw | tr '\n' ' ')"
wait_for 150 headset_card || say "no sound card for the headset"
udevadm settle -t 20
say "devices plugged: $(ls /sys/class/hidraw | tr '\n' ' ')"

KERNEL_TEST_GUEST=1 KERNEL_TEST_WORK=$WORK KERNEL_TEST_KEYBOARD_CONTROL=$WORK/keyboard.ctl \
KERNEL_TEST_PAD_CONTROL=$WORK/pad.ctl KERNEL_TEST_HEADSET_CONTROL=$WORK/headset.ctl KERNEL_TEST_PAD_LIGHT_STATS=$WORK/pad-light.txt \
KERNEL_TEST_STRANGER_IDS=$STRANGER KERNEL_TEST_R88CTL=$R88_BIN/r88ctl \
KERNEL_TEST_SOUND_LIBRARY=$R88_SDK/libr88sound.so \
  timeout 150 "$R88_BIN/kernel_checks" --gtest_color=no --gtest_output=json:/kt-out/kernel_checks.json
rc=$?
say "checks done (exit $rc)"
kill $(jobs -p) 2>/dev/null
wait
for log in keyboard stranger headset pad; do say "$(tail -1 "$WORK/$log.log")"; done
grep -c "attached" "$WORK/headset.log" "$WORK/pad.log" | sed 's/^/guest: attaches: /'
dmesg | grep -iE "error|fail|warn|bug" | grep -vE "ACPI|PCI|acpi|pci|ima:|EDD|platform regulatory|not a bug" | tail -15 | sed 's/^/guest: dmesg: /'
finish "$rc"
