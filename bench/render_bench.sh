#!/usr/bin/env bash
# Body-text layout benchmark: a generated text of at least 30 MB and one of 300 KB, laid out
# counting only and drawing to a PDF; wc -L on the same file for reference.
# Usage: bench/render_bench.sh [build-dir]   (builds render_bench there)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/bench}
work=$(mktemp -d /tmp/quillet-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLET_BUILD_APP=OFF \
  -DQUILLET_BUILD_TESTS=OFF >/dev/null
ninja -C "$build" -j"${QUILLET_JOBS:-2}" render_bench >/dev/null

# Real source text: system headers, concatenated until the size is reached.
generate() {  # target-bytes file
  local target=$1 out=$2
  : >"$out"
  while [ "$(stat -c %s "$out")" -lt "$target" ]; do
    find /usr/include -name '*.h' -type f -print0 | sort -z | xargs -0 cat >>"$out" 2>/dev/null || true
  done
  truncate -s "$target" "$out"
}
generate $((30 * 1024 * 1024)) "$work/large.txt"
head -c $((300 * 1024)) "$work/large.txt" >"$work/small.txt"

for name in small large; do
  file=$work/$name.txt
  echo "== $name: $(stat -c %s "$file") bytes, $(wc -l <"$file") lines"
  /usr/bin/time -f "wc -L: %e s, peak %M KB" wc -L "$file" >/dev/null
  "$build/render_bench" "$file" count
  "$build/render_bench" "$file" draw "$work/$name.pdf"
  echo "pdf: $(stat -c %s "$work/$name.pdf") bytes"
done
