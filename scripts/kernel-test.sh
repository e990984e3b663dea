#!/usr/bin/env bash
# Runs the kernel tests: the project's own code against a real Linux kernel's
# USB, HID and ALSA drivers, in a QEMU virtual machine that boots Debian's
# current kernel with the host's root shared read-only. The keyboard is a USB
# gadget on dummy_hcd, the mouse pad and the headset USB/IP devices on vhci_hcd; all are
# answered by the emulated firmware of sim/ (tests/kernel/).
#
# Exit status: 0 all checks passed, 1 a check failed or the machine gave no
# result, 77 this machine cannot run them at all (no QEMU, no kernel package).
#   R88_BUILD  the build folder (default build/); the downloads are kept in
#              R88_BUILD/kernel-test/ between runs
#   KERNEL_TEST_TIMEOUT  seconds the virtual machine may run (default 240)
#   ACCEL      tcg|kvm (default: kvm only where the CPU shows vmx or svm)
set -uo pipefail
cd "$(dirname "$0")/.."
SRC=$PWD
BUILD=$(realpath -m "${R88_BUILD:-build}")
WORK=$BUILD/kernel-test
JOBS=${JOBS:-2}
started=$(date +%s.%N)

skip() { echo "kernel-test: cannot run here: $*" >&2; exit 77; }
fail() { echo "kernel-test: $*" >&2; echo "0 passed, 1 failed"; exit 1; }
elapsed() { echo "$(date +%s.%N) - $started" | bc; }

[ "$(id -u)" -eq 0 ] || skip "needs root (configfs, QEMU exporting /, apt)"

# ---- packages: the set-up script's list carries QEMU, busybox, kmod and the rest
bash scripts/setup.sh >/dev/null 2>&1 || echo "kernel-test: setup.sh failed; going on with what is installed" >&2
for tool in qemu-system-x86_64 busybox cpio depmod modprobe xz bc python3; do
  command -v "$tool" >/dev/null || skip "no $tool (package missing)"
done

# ---- the kernel linux-image-amd64 depends on today, and udev: downloaded, extracted, never installed
mkdir -p "$WORK"/{debs,out}
resolve_kernel() { apt-cache depends linux-image-amd64 2>/dev/null | awk '/Depends: linux-image-[0-9]/{print $2; exit}'; }
KPKG=$(resolve_kernel)
if [ -z "$KPKG" ]; then apt-get update -qq >/dev/null 2>&1; KPKG=$(resolve_kernel); fi
[ -n "$KPKG" ] || skip "no kernel package reachable (linux-image-amd64 unknown to apt)"
KVER=${KPKG#linux-image-}
fetch() {  # PACKAGE -> path of its .deb in the cache
  local name
  name=$(cd "$WORK/debs" && apt-get download --print-uris "$1" 2>/dev/null | awk '{print $2; exit}')
  if [ -n "$name" ] && [ -s "$WORK/debs/$name" ]; then echo "$WORK/debs/$name"; return 0; fi
  (cd "$WORK/debs" && apt-get download -q "$1" >/dev/null 2>&1) || return 1
  ls -t "$WORK"/debs/"$1"_*.deb 2>/dev/null | head -1
}
KDEB=$(fetch "$KPKG") && [ -n "$KDEB" ] || skip "the kernel package $KPKG could not be downloaded"
UDEB=$(fetch udev) && [ -n "$UDEB" ] || skip "the udev package could not be downloaded"
KDIR=$WORK/kernel-$KVER
if [ ! -e "$KDIR/.extracted" ] || [ "$KDEB" -nt "$KDIR/.extracted" ]; then
  rm -rf "$KDIR" && mkdir -p "$KDIR"
  dpkg-deb -x "$KDEB" "$KDIR" && depmod -b "$KDIR" "$KVER" && touch "$KDIR/.extracted" ||
    fail "the kernel package could not be extracted"
fi
UDIR=$WORK/udev-root
if [ ! -e "$UDIR/.extracted" ] || [ "$UDEB" -nt "$UDIR/.extracted" ]; then
  rm -rf "$UDIR" && mkdir -p "$UDIR"
  dpkg-deb -x "$UDEB" "$UDIR" && touch "$UDIR/.extracted" || fail "the udev package could not be extracted"
fi
# Old kernels and their extraction go once the current one is ready.
for old in "$WORK"/kernel-*; do [ "$old" = "$KDIR" ] || rm -rf "$old"; done
for old in "$WORK"/debs/linux-image-*.deb; do [ "$old" = "$KDEB" ] || rm -f "$old"; done
echo "kernel-test: kernel $KVER ($(basename "$KDEB"))"

CONFIG=$KDIR/boot/config-$KVER
for option in CONFIG_USB_DUMMY_HCD CONFIG_USB_CONFIGFS_F_HID CONFIG_USB_LIBCOMPOSITE CONFIG_USBIP_CORE \
  CONFIG_USBIP_VHCI_HCD CONFIG_USB_HID CONFIG_HIDRAW CONFIG_SND_USB_AUDIO CONFIG_CONFIGFS_FS \
  CONFIG_NET_9P_VIRTIO CONFIG_9P_FS CONFIG_OVERLAY_FS CONFIG_VIRTIO_PCI CONFIG_DEVTMPFS CONFIG_MAGIC_SYSRQ; do
  grep -q "^$option=[ym]" "$CONFIG" || fail "kernel $KVER lacks $option"
done

# The uncompressed kernel boots through QEMU's PVH entry: no xz under TCG.
VMLINUX=$WORK/vmlinux-$KVER
if [ ! -s "$VMLINUX" ]; then
  image=$KDIR/boot/vmlinuz-$KVER
  at=$(grep -abo $'\xfd7zXZ\x00' "$image" | head -1 | cut -d: -f1)
  [ -n "$at" ] && { tail -c +$((at + 1)) "$image" | xz -dc 2>/dev/null > "$VMLINUX.part"; true; }
  if [ -s "$VMLINUX.part" ] && readelf -n "$VMLINUX.part" 2>/dev/null | grep -q 0x00000012; then
    mv "$VMLINUX.part" "$VMLINUX"
  else
    rm -f "$VMLINUX.part"
  fi
fi
KERNEL_IMAGE=$VMLINUX
[ -s "$KERNEL_IMAGE" ] || KERNEL_IMAGE=$KDIR/boot/vmlinuz-$KVER

# ---- the programs the guest runs, from the project's build
if [ ! -f "$BUILD/CMakeCache.txt" ]; then
  cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DR88_DEBUG_INFO=OFF >/dev/null ||
    fail "the build could not be configured"
fi
grep -q '^R88_BUILD_KERNEL_TESTS:BOOL=ON' "$BUILD/CMakeCache.txt" ||
  fail "$BUILD is configured without R88_BUILD_KERNEL_TESTS"
cmake --build "$BUILD" -j"$JOBS" --target kernel_checks kernel_hid_gadget kernel_usbip_headset kernel_usbip_pad r88ctl r88sound \
  >"$WORK/build.log" 2>&1 || { tail -30 "$WORK/build.log" >&2; fail "the kernel test programs did not build"; }

# ---- initramfs: busybox, the modules that reach the host's root, /init
INITRD=$WORK/initramfs-$KVER.cpio.gz
INIT=$SRC/tests/kernel/guest/init
if [ ! -s "$INITRD" ] || [ "$INIT" -nt "$INITRD" ] || [ /bin/busybox -nt "$INITRD" ]; then
  tree=$(mktemp -d "$WORK/initramfs.XXXX")
  mkdir -p "$tree"/{bin,dev,proc,sys,host,rw,newroot,modules}
  cp /bin/busybox "$tree/bin/busybox"
  for applet in sh mount insmod mkdir switch_root cat echo cut reboot; do ln -s busybox "$tree/bin/$applet"; done
  for module in virtio_pci 9pnet_virtio 9p overlay; do
    modprobe -d "$KDIR" -S "$KVER" --show-depends "$module" | awk '$1=="insmod"{print $2}'
  done | awk '!seen[$0]++' | while read -r ko; do
    cp "$ko" "$tree/modules/" && basename "$ko" >> "$tree/modules/order"
  done
  install -m 755 "$INIT" "$tree/init"
  (cd "$tree" && find . | cpio -o -H newc --quiet | gzip -1) > "$INITRD.part" && mv "$INITRD.part" "$INITRD"
  rm -rf "$tree"
fi
echo "kernel-test: ready after $(elapsed) s"

# ---- one bounded boot
if [ -z "${ACCEL:-}" ]; then
  if grep -qwE 'vmx|svm' /proc/cpuinfo && [ -w /dev/kvm ]; then ACCEL=kvm; else ACCEL=tcg; fi
fi
if [ "$ACCEL" = kvm ]; then accel=(-enable-kvm -cpu host); else accel=(-accel tcg -cpu max); fi
OUT=$WORK/out
rm -rf "$OUT" && mkdir -p "$OUT"
cat > "$OUT/env" <<EOF
export R88_SRC='$SRC' R88_BIN='$BUILD/bin' R88_SDK='$BUILD/SDK' KERNEL_TEST_ROOT='$WORK' KERNEL_DIR='$KDIR' UDEV_ROOT='$UDIR'
EOF
boot=$(date +%s.%N)
timeout --foreground -k 5 "${KERNEL_TEST_TIMEOUT:-240}" qemu-system-x86_64 "${accel[@]}" -m 2G -smp 1 \
  -nographic -no-reboot -nodefaults -serial stdio -monitor none \
  -kernel "$KERNEL_IMAGE" -initrd "$INITRD" \
  -append "console=ttyS0 loglevel=4 panic=-1 kt.script=$SRC/tests/kernel/guest/run-checks.sh" \
  -virtfs local,path=/,mount_tag=hostroot,security_model=none,readonly=on,multidevs=remap \
  -virtfs local,path="$OUT",mount_tag=ktout,security_model=none \
  </dev/null >"$OUT/console.log" 2>&1
qemu_rc=$?
# The guest's own lines and the checks' output; the kernel's messages stay in console.log.
tr -d '\r' < "$OUT/console.log" | sed -E 's/\x1b(\[[0-9;?]*[a-zA-Z]|c)//g; s/^.*Booting from ROM\.\.//' |
  grep -avE '^\[ *[0-9]+\.[0-9]+\]|^c?SeaBIOS|^$' || true
echo "kernel-test: kernel $KVER, $ACCEL, machine ran $(echo "$(date +%s.%N) - $boot" | bc) s, whole stage $(elapsed) s"

if [ ! -s "$OUT/kernel_checks.json" ]; then
  tail -40 "$OUT/console.log" >&2
  fail "the guest wrote no results (QEMU exit $qemu_rc${qemu_rc:+; 124 is the timeout})"
fi
read -r passed failed < <(python3 - "$OUT/kernel_checks.json" <<'PY'
import json, sys
doc = json.load(open(sys.argv[1]))
cases = [c for s in doc.get("testsuites", []) for c in s.get("testsuite", [])]
ran = [c for c in cases if c.get("status") == "RUN" and c.get("result", "COMPLETED") == "COMPLETED"]
failed = sum(1 for c in ran if c.get("failures"))
print(len(ran) - failed, failed)
PY
)
[ -f "$OUT/rc" ] && [ "$(cat "$OUT/rc")" != 0 ] && [ "${failed:-0}" = 0 ] && failed=1
echo "${passed:-0} passed, ${failed:-1} failed"
[ "${failed:-1}" = 0 ]
