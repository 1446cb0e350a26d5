#!/usr/bin/env bash
# Builds the programs into build/release.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLET_BUILD_TESTS=OFF
ninja -C build/release -j"${QUILLET_JOBS:-2}"
