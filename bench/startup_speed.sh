#!/usr/bin/env bash
# Start-up against the peers, all in one run: a 300-line file (the first lines of the system
# headers, as in pdf_speed.sh), 10-point Courier, A4, from the start of the command to the
# output on disk, each program cold and warm:
#   cold  the run right after fontconfig's configuration changed: every program reads it
#         through a configuration file of this run's own (FONTCONFIG_FILE, which includes the
#         system's), and that file is touched (its time set to now) just before the run, so
#         quillet-print's font match cache no longer holds and fontconfig's configuration is
#         loaded again; fontconfig's own font caches stay valid (no font changed)
#   warm  the same run again, nothing changed
# quillet-print also runs with its cache emptied before the run (its first job ever) and with
# the cache off (QUILLET_CACHE_HOME empty: the configuration loaded every time), both in the
# cold column. texttopdf is the print server's text filter, to PDF (when it is installed);
# enscript writes PostScript and reads no fontconfig configuration at all.
# perf stat measures each run (CPU time with a resolution /usr/bin/time lacks); the programs
# take turns, RUNS rounds; medians of CPU and wall time, and their ratios to enscript's warm
# run.
#   bench/startup_speed.sh [RUNS]        (default 30)
#   QUILLET_PRINT=path/to/quillet-print bench/startup_speed.sh   (skips the build)
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/bench_common.sh
runs=${1:-30}
work=$(mktemp -d /tmp/quillet-startup.XXXXXX)
trap 'rm -rf "$work"' EXIT

need_packages enscript linux-perf
texttopdf=/usr/lib/cups/filter/texttopdf

quillet=${QUILLET_PRINT:-}
if [ -z "$quillet" ]; then
  build_bench quillet-print
  quillet=build/bench/quillet-print
fi

find /usr/include -name '*.h' -size -200k -print0 | sort -z | xargs -0 cat 2>/dev/null |
  LC_ALL=C tr -cd '\11\12\40-\176' | head -300 >"$work/small.txt" || true

# The configuration every program reads: the system's, through a file a cold run touches. It
# has a folder of its own: a file's folder is part of what the cache watches, and the outputs
# change $work with every run.
system_config=${FONTCONFIG_FILE:-/etc/fonts/fonts.conf}
mkdir "$work/config"
printf '<?xml version="1.0"?>\n<fontconfig><include>%s</include></fontconfig>\n' \
  "$system_config" >"$work/config/fonts.conf"
export FONTCONFIG_FILE=$work/config/fonts.conf
export QUILLET_CACHE_HOME=$work/cache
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

programs=(quillet texttopdf enscript)
[ -x "$texttopdf" ] || programs=(quillet enscript)

run_program() {  # program mode
  case $1 in
    quillet) measure "quillet.$2" "$quillet" "${q_args[@]}" -o "$work/q.pdf" "$work/small.txt" ;;
    texttopdf)
      measure "texttopdf.$2" "$texttopdf" 1 bench t 1 'PageSize=A4 cpi=12 lpi=7.2' \
        "$work/small.txt"
      ;;
    enscript)
      measure "enscript.$2" enscript -q -1 -fCourier10 -MA4 -o "$work/e.ps" "$work/small.txt"
      ;;
  esac
}

run_round() {
  local program
  for program in "${programs[@]}"; do
    touch "$FONTCONFIG_FILE"
    run_program "$program" cold
    run_program "$program" warm
  done
  rm -rf "$work/cache"
  measure quillet.emptied "$quillet" "${q_args[@]}" -o "$work/q.pdf" "$work/small.txt"
  QUILLET_CACHE_HOME='' measure quillet.off "$quillet" "${q_args[@]}" -o "$work/q.pdf" \
    "$work/small.txt"
}

median() {  # column file
  sort -g -k"$1" "$2" | awk -v c="$1" '{ v[NR] = $c } END { print v[int((NR + 1) / 2)] }'
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

run_round  # warms the page cache; not counted
rm -f "$work"/quillet.* "$work"/texttopdf.* "$work"/enscript.*
for ((r = 0; r < runs; r++)); do run_round; done

echo "== 300-line file, 10-point Courier, A4 ($runs runs each, medians; ratios to enscript warm)"
printf '%-30s %8s %8s %8s %8s %13s %13s\n' "" cold cold warm warm "cold/enscript" \
  "warm/enscript"
printf '%-30s %8s %8s %8s %8s %6s %6s %6s %6s\n' program cpu-ms wall-ms cpu-ms wall-ms cpu wall \
  cpu wall
e_cpu=$(median 1 "$work/enscript.warm") e_wall=$(median 2 "$work/enscript.warm")
row() {  # label cold-file [warm-file]
  local c_cpu c_wall w_cpu w_wall
  c_cpu=$(median 1 "$2") c_wall=$(median 2 "$2")
  if [ -n "${3:-}" ]; then
    w_cpu=$(median 1 "$3") w_wall=$(median 2 "$3")
    printf '%-30s %8.2f %8.2f %8.2f %8.2f %6s %6s %6s %6s\n' "$1" "$c_cpu" "$c_wall" "$w_cpu" \
      "$w_wall" "$(ratio "$c_cpu" "$e_cpu")" "$(ratio "$c_wall" "$e_wall")" \
      "$(ratio "$w_cpu" "$e_cpu")" "$(ratio "$w_wall" "$e_wall")"
  else
    printf '%-30s %8.2f %8.2f %8s %8s %6s %6s\n' "$1" "$c_cpu" "$c_wall" - - \
      "$(ratio "$c_cpu" "$e_cpu")" "$(ratio "$c_wall" "$e_wall")"
  fi
}
row "quillet-print" "$work/quillet.cold" "$work/quillet.warm"
row "quillet-print, cache emptied" "$work/quillet.emptied"
row "quillet-print, cache off" "$work/quillet.off"
if [ -x "$texttopdf" ]; then
  row "texttopdf (PDF)" "$work/texttopdf.cold" "$work/texttopdf.warm"
fi
row "enscript (PostScript)" "$work/enscript.cold" "$work/enscript.warm"
