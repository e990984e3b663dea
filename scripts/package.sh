#!/usr/bin/env bash
# Builds the Debian package (build-deb/vantiro-r88_<version>_<arch>.deb) from
# a build installed under /usr, lists it and checks it with lintian.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
build=build-deb
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
    -DR88_BUILD_TESTS=OFF -DR88_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)"
rm -f "$build"/vantiro-r88_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/vantiro-r88_*.deb)
dpkg-deb -c "$deb"
# Errors fail the build; warnings are shown.
lintian --fail-on error "$deb"
echo "package: $deb ($(du -k "$deb" | cut -f1) KiB, installed $(dpkg-deb -f "$deb" Installed-Size) KiB)"
