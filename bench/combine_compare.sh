#!/usr/bin/env bash
# One document of many files against printing them one by one, and against enscript's one
# PostScript stream turned into PDF: 200 headers of /usr/include (the first 200 by path
# under 200 KB), one page per sheet, to PDF. Median time and peak memory of RUNS runs.
#   bench/combine_compare.sh [FILES] [RUNS]    (default 200 files, 5 runs)
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/bench_common.sh
count=${1:-200}
runs=${2:-5}
work=$(mktemp -d /tmp/quillet-combine.XXXXXX)
trap 'rm -rf "$work"' EXIT

# The peers are needed only here, not by the tests.
need_packages enscript ghostscript time

build_bench quillet-print
program=$PWD/build/bench/quillet-print

# head ends the pipe early: the list is made first.
find /usr/include -name '*.h' -size -200k -print0 | sort -z >"$work/all.list"
head -z -n "$count" "$work/all.list" | xargs -0 -I{} cp --parents {} "$work"
(cd "$work" && find usr -name '*.h' | sort >files.list)
mapfile -t files <"$work/files.list"
echo "input: ${#files[@]} files, $(cd "$work" && cat "${files[@]}" | wc -c) bytes," \
  "$(cd "$work" && cat "${files[@]}" | wc -l) lines"

# Runs the command RUNS times in the work folder (no profile there), cleaning its PDFs
# between runs; prints the median seconds and peak KiB and keeps t_key and m_key.
measure() {  # key label command...
  local key=$1 label=$2 i secs=() kibs=()
  shift 2
  for ((i = 0; i < runs; i++)); do
    rm -rf "$work/out" && mkdir "$work/out"
    (cd "$work" && /usr/bin/time -f "%e %M" -o "$work/time" "$@" >/dev/null 2>"$work/stderr") || {
      echo "$label failed:"; tail -5 "$work/stderr"; return 1; }
    read -r s k <"$work/time"
    secs+=("$s") kibs+=("$k")
  done
  local ms mk
  ms=$(printf '%s\n' "${secs[@]}" | sort -g | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }')
  mk=$(printf '%s\n' "${kibs[@]}" | sort -g | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }')
  local pages
  pages=$(for f in "$work"/out/*.pdf; do pdfinfo "$f" | awk '/^Pages:/ { print $2 }'; done |
    awk '{ n += $1 } END { print n + 0 }')
  printf '%-40s %8.2f s %10d KiB %6d pages\n' "$label" "$ms" "$mk" "$pages"
  printf -v "t_$key" '%s' "$ms"
  printf -v "m_$key" '%s' "$mk"
}

measure combined "quillet-print -o one.pdf (combined)" "$program" -q -o out/one.pdf "${files[@]}"
measure indexed "quillet-print --index -o one.pdf" "$program" -q --index -o out/one.pdf "${files[@]}"
# One run of the program printing each file as a job of its own (one PDF each).
measure separate "quillet-print FILES (a job per file)" sh -c \
  "cd out && '$program' -q \$(sed 's|^|../|' ../files.list)"
# A run of the program per file, as a shell loop would print them.
measure loop "a quillet-print run per file" sh -c \
  "cd out && while read -r f; do '$program' -q \"../\$f\"; done <../files.list"
measure enscript "enscript -p - FILES | ps2pdf" sh -c \
  "enscript -q -p - \$(cat files.list) | ps2pdf - out/e.pdf"

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
echo "a job per file / combined:          time $(ratio "$t_separate" "$t_combined")x," \
  "memory $(ratio "$m_separate" "$m_combined")x"
echo "a run per file / combined:          time $(ratio "$t_loop" "$t_combined")x"
echo "enscript | ps2pdf / combined:       time $(ratio "$t_enscript" "$t_combined")x," \
  "memory $(ratio "$m_enscript" "$m_combined")x"
echo "combined with index / combined:     time $(ratio "$t_indexed" "$t_combined")x"
