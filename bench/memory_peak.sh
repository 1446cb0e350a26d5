#!/usr/bin/env bash
# Peak memory against the input's size: quillet-print's peak resident set (GNU time's %M,
# the kernel's maximum RSS) on 300 KB, 5 MB and 30 MB of the header corpus, tagged and with
# --no-tags, in the settings of pdf_speed.sh's corpus job (two pages per sheet, 8 points, line
# numbers, title). The jobs take turns, RUNS rounds; medians, and each size's ratio to the
# 300 KB job of the same kind (flat memory: at most 1.05). enscript's peak on the same files,
# to PostScript, beside ours. The same job's peak was seen to vary by about 1 MiB from one
# batch of rounds to the next on a loaded machine: take the median of several rounds.
#   bench/memory_peak.sh [RUNS]                       (default 5)
#   QUILLET_PRINT=path/to/quillet-print bench/memory_peak.sh   (skips the build)
#   QUILLET_EXTRA="--jobs 4" bench/memory_peak.sh     (more arguments for every job)
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/bench_common.sh
runs=${1:-5}
work=$(mktemp -d /tmp/quillet-memory.XXXXXX)
trap 'rm -rf "$work"' EXIT

need_packages enscript time

quillet=${QUILLET_PRINT:-}
if [ -z "$quillet" ]; then
  build_bench quillet-print
  quillet=build/bench/quillet-print
fi
read -r -a extra <<<"${QUILLET_EXTRA:-}"

sizes=(300k 5m 30m)
make_header_text $((30 * 1024 * 1024)) "$work/30m.txt"
head -c $((5 * 1024 * 1024)) "$work/30m.txt" >"$work/5m.txt"
head -c $((300 * 1024)) "$work/30m.txt" >"$work/300k.txt"

q_args=(-q -2 -n --size 8 --font Courier --option media=A4
  --title 'l{%f}, C{%d %t}, r{Page %p/%P}' "${extra[@]}")

# One run: name, then the command; "peak_kib wall_s" appended to $work/<name>.
measure() {
  local name=$1
  shift
  /usr/bin/time -f "%M %e" -o "$work/time" "$@" >/dev/null 2>"$work/err" || {
    echo "$name failed:"
    tail -3 "$work/err"
    return 1
  }
  cat "$work/time" >>"$work/$name"
}

median() {  # column file
  sort -g -k"$1" "$2" | awk -v c="$1" '{ v[NR] = $c } END { print v[int((NR + 1) / 2)] }'
}

for ((r = 0; r < runs; r++)); do
  for size in "${sizes[@]}"; do
    measure "tagged.$size" "$quillet" "${q_args[@]}" -o "$work/q.pdf" "$work/$size.txt"
    measure "notags.$size" "$quillet" "${q_args[@]}" --no-tags -o "$work/q.pdf" \
      "$work/$size.txt"
    measure "enscript.$size" enscript -q -2r -C -fCourier8 -MA4 -o "$work/e.ps" \
      "$work/$size.txt"
  done
done

echo "== peak resident memory, two pages per sheet, 8 points, line numbers, title" \
  "($runs runs each, medians${QUILLET_EXTRA:+, extra: $QUILLET_EXTRA})"
printf '%-26s %6s %10s %8s %10s\n' job input peak-KiB wall-s "/300 KB"
for kind in tagged notags enscript; do
  case $kind in
    tagged) label="quillet-print, tagged" ;;
    notags) label="quillet-print, --no-tags" ;;
    *) label="enscript (PS)" ;;
  esac
  base=$(median 1 "$work/$kind.300k")
  for size in "${sizes[@]}"; do
    peak=$(median 1 "$work/$kind.$size") wall=$(median 2 "$work/$kind.$size")
    printf '%-26s %6s %10d %8.2f %10.3f\n' "$label" "$size" "$peak" "$wall" \
      "$(awk -v a="$peak" -v b="$base" 'BEGIN { print a / b }')"
  done
done
