#!/usr/bin/env bash
# Start-up against the peers, all in one run: a 300-line file (the first lines of the system
# headers, as in pdf_speed.sh), 10-point Courier, A4, from the start of the command to the
# output on disk. quillet-print runs three ways:
#   first    its font match cache emptied before every run (what a first job pays)
#   later    the cache filled by the run before (every later job)
#   no cache QUILLET_CACHE_HOME empty (fontconfig's configuration loaded every time)
# against the print server's text filter (texttopdf) to PDF and enscript to PostScript.
# perf stat measures each run (CPU time with a resolution /usr/bin/time lacks); the programs
# take turns, RUNS rounds; medians of CPU and wall time, and their ratios to "later".
#   bench/startup_speed.sh [RUNS]        (default 30)
#   QUILLET_PRINT=path/to/quillet-print bench/startup_speed.sh   (skips the build)
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/bench_common.sh
runs=${1:-30}
work=$(mktemp -d /tmp/quillet-startup.XXXXXX)
trap 'rm -rf "$work"' EXIT

need_packages enscript cups-filters linux-perf
texttopdf=/usr/lib/cups/filter/texttopdf

quillet=${QUILLET_PRINT:-}
if [ -z "$quillet" ]; then
  build_bench quillet-print
  quillet=build/bench/quillet-print
fi

find /usr/include -name '*.h' -size -200k -print0 | sort -z | xargs -0 cat 2>/dev/null |
  LC_ALL=C tr -cd '\11\12\40-\176' | head -300 >"$work/small.txt" || true

cache=$work/cache
q_args=(-q -1 --font Courier --size 10 --option media=A4)

# One measured run: name, then the command; "cpu_ms wall_ms" appended to $work/<name>.
measure() {
  local name=$1
  shift
  perf stat -x, -o "$work/stat" -e task-clock,duration_time "$@" >"$work/out.$name" \
    2>"$work/err" || {
    echo "$name failed:"
    tail -3 "$work/err"
    return 1
  }
  awk -F, '$3 == "task-clock" { cpu = $1 } $3 == "duration_time" { wall = $1 / 1e6 }
           END { printf "%.3f %.3f\n", cpu, wall }' "$work/stat" >>"$work/$name"
}

run_round() {
  rm -rf "$cache"
  QUILLET_CACHE_HOME=$cache measure first "$quillet" "${q_args[@]}" -o "$work/q.pdf" \
    "$work/small.txt"
  QUILLET_CACHE_HOME=$cache measure later "$quillet" "${q_args[@]}" -o "$work/q.pdf" \
    "$work/small.txt"
  QUILLET_CACHE_HOME='' measure nocache "$quillet" "${q_args[@]}" -o "$work/q.pdf" \
    "$work/small.txt"
  measure texttopdf "$texttopdf" 1 bench t 1 'PageSize=A4 cpi=12 lpi=7.2' "$work/small.txt"
  measure enscript enscript -q -1 -fCourier10 -MA4 -o "$work/e.ps" "$work/small.txt"
}

median() {  # column file
  sort -g -k"$1" "$2" | awk -v c="$1" '{ v[NR] = $c } END { print v[int((NR + 1) / 2)] }'
}

run_round  # warms the page cache; not counted
rm -f "$work"/{first,later,nocache,texttopdf,enscript}
for ((r = 0; r < runs; r++)); do run_round; done

echo "== 300-line file, 10-point Courier, A4 ($runs runs each, medians)"
printf '%-22s %8s %8s %9s %9s\n' program cpu-ms wall-ms cpu/later wall/later
later_cpu=$(median 1 "$work/later") later_wall=$(median 2 "$work/later")
for name in first later nocache texttopdf enscript; do
  cpu=$(median 1 "$work/$name") wall=$(median 2 "$work/$name")
  case $name in
    first) label="quillet-print, first" ;;
    later) label="quillet-print, later" ;;
    nocache) label="quillet-print, no cache" ;;
    enscript) label="enscript (PS)" ;;
    *) label=$name ;;
  esac
  printf '%-22s %8.2f %8.2f %9.2f %9.2f\n' "$label" "$cpu" "$wall" \
    "$(awk -v a="$cpu" -v b="$later_cpu" 'BEGIN { print a / b }')" \
    "$(awk -v a="$wall" -v b="$later_wall" 'BEGIN { print a / b }')"
done
