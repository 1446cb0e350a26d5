#!/usr/bin/env bash
# Builds the release programs and the Debian package quillet_<version>_<arch>.deb in
# build/release, then checks the package by unpacking it and printing from it.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLET_BUILD_APP=ON \
  -DQUILLET_BUILD_TESTS=OFF
ninja -C "$build" -j"${QUILLET_JOBS:-2}"
rm -f "$build"/quillet_*.deb
(cd "$build" && cpack -G DEB)
tests/package/unpacked_package_test.sh "$build"
if command -v lintian >/dev/null; then
  lintian --fail-on error "$build"/quillet_*.deb
fi
ls "$build"/quillet_*.deb
