#!/usr/bin/env bash
# Manual probe, not part of CI: files that change while quillet-print reads them twice.
#   1. a log that keeps growing for a minute while it is printed: the PDF must hold exactly
#      the pages the job reports, and the job must say the file grew;
#   2. a 1 GB input printed to /dev/null: time, peak memory, and the printed page count.
# Usage: bench/changing_file_probe.sh [build-dir]   (needs quillet-print built there)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/main}
prog=$build/quillet-print
[ -x "$prog" ] || { echo "build quillet-print in $build first" >&2; exit 1; }
work=$(mktemp -d /tmp/quillet-probe.XXXXXX)
writer=
cleanup() { [ -n "$writer" ] && kill "$writer" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT

echo "== growing log (60 s of appends while printing)"
seq 1 200000 | sed 's/^/log line /' >"$work/log.txt"
( end=$((SECONDS + 60)); n=0
  while [ $SECONDS -lt $end ]; do n=$((n + 1)); echo "appended line $n" >>"$work/log.txt"; done ) &
writer=$!
"$prog" -q --title 'r{%p of %P}' -o "$work/log.pdf" "$work/log.txt" 2>"$work/log.err" || true
kill "$writer" 2>/dev/null || true; wait "$writer" 2>/dev/null || true; writer=
cat "$work/log.err"
pages=$(pdfinfo "$work/log.pdf" | awk '/^Pages:/ {print $2}')
echo "PDF pages: $pages; label of the last one: $(pdftotext -layout -f "$pages" -l "$pages" \
  "$work/log.pdf" - | grep -o '[0-9]* of [0-9]*' | head -1)"

echo "== 1 GB input to /dev/null"
# From a process substitution: yes ends by SIGPIPE, which pipefail would take as a failure.
head -c $((1024 * 1024 * 1024)) \
  < <(yes 'a line of text in a very large file, printed to see time and memory') >"$work/big.txt"
/usr/bin/time -f "elapsed %e s, peak %M KB" "$prog" -o /dev/null "$work/big.txt"
