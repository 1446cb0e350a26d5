#!/usr/bin/env bash
# Builds the Debian packages from a clean copy of the tracked tree in build/package: the
# native source package (quillet_<version>.dsc and .tar.xz) and, with dpkg-buildpackage, the
# binary packages quillet-print and quillet. Then checks them: lintian on the source and the
# binaries, hardening-check on every executable and module they install, and an install into
# a fresh root that prints from the installed files and purges again
# (tests/package/fresh_root_test.sh).
#   QUILLET_JOBS   parallel compile jobs (default 2)
set -euo pipefail
cd "$(dirname "$0")/.."
out=build/package
version=$(dpkg-parsechangelog -S Version)
src=$out/quillet-$version
jobs=${QUILLET_JOBS:-2}

rm -rf "$out"
mkdir -p "$src"
# What git tracks (and new files not ignored), without build folders or files deleted since.
git ls-files -z --cached --others --exclude-standard |
  tar --null -T - --ignore-failed-read -cf - 2>/dev/null | tar -xf - -C "$src"

(cd "$out" && dpkg-source --build "quillet-$version")
(cd "$src" && DEB_BUILD_OPTIONS="parallel=$jobs" dpkg-buildpackage -us -uc -b)
ls -l "$out"/*.deb

tests/package/package_checks.sh "$out"
status=0
tests/package/fresh_root_test.sh "$out" || status=$?
# Without root there is no root of its own to install into: the install is skipped (77).
((status == 0 || status == 77)) || exit "$status"
