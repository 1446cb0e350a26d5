#!/usr/bin/env bash
# Text to PDF speed against the peers, all in one run: quillet-print to PDF, the print
# server's text filter (texttopdf) to PDF, enscript and a2ps to PostScript, on
#   headers  5 MB of system headers, 10-point Courier, A4, one page per sheet
#   corpus   30 MB of headers, two pages per sheet, 8 points, line numbers, title
#   small    a 300-line file (start-up)
# Each command runs RUNS times, the programs taking turns; medians of wall and CPU time,
# time per page, pages, output size and peak memory, and the ratios to quillet-print.
# Then the corpus job on 1, 2, 4 ... cores (taskset, --jobs N alike), tagged and --no-tags,
# beside enscript on one core, in the same turns: the scaling from one core to all.
#   bench/pdf_speed.sh [RUNS] [CORPUS_MB]     (defaults 5 and 30)
#   SCALING_CORES="1 2 4" bench/pdf_speed.sh    (default: powers of two up to the cores, and
#                                                 the cores themselves)
#   QUILLET_PRINT=path/to/quillet-print bench/pdf_speed.sh   (skips the build)
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/bench_common.sh
runs=${1:-5}
corpus_mb=${2:-30}
work=$(mktemp -d /tmp/quillet-pdfspeed.XXXXXX)
trap 'rm -rf "$work"' EXIT

# The peers are needed only here, not by the tests.
need_packages enscript a2ps cups-filters poppler-utils time
texttopdf=/usr/lib/cups/filter/texttopdf

quillet=${QUILLET_PRINT:-}
if [ -z "$quillet" ]; then
  build_bench quillet-print
  quillet=build/bench/quillet-print
fi

make_header_text $((5 * 1024 * 1024)) "$work/headers.txt"
make_header_text $((corpus_mb * 1024 * 1024)) "$work/corpus.txt"
head -c $((300 * 1024)) "$work/corpus.txt" >"$work/corpus-300k.txt"
head -300 "$work/headers.txt" >"$work/small.txt"

pages_of() {  # file: page count of a PDF or a PostScript file
  case $1 in
    *.pdf) pdfinfo "$1" 2>/dev/null | awk '/^Pages:/ { print $2 }' ;;
    *) grep -c '^%%Page:' "$1" ;;
  esac
}

# One program on one input: "name|output|command" with OUT standing for the output file.
# Every run appends "wall cpu peak_kib" to $work/<set>.<name>.times.
run_once() {  # set name output command
  local set=$1 name=$2 out=$3 cmd=$4
  local file=$work/$set.$name.$out
  rm -f "$file"
  /usr/bin/time -f "%e %U %S %M" -o "$work/time" sh -c "${cmd//OUT/$file}" \
    >/dev/null 2>"$work/stderr" || {
    echo "$name failed on $set:"
    tail -3 "$work/stderr"
    return 1
  }
  awk '{ printf "%s %.2f %s\n", $1, $2 + $3, $4 }' "$work/time" >>"$work/$set.$name.times"
}

median() {  # column file
  sort -g -k"$1" "$2" | awk -v c="$1" '{ v[NR] = $c } END { print v[int((NR + 1) / 2)] }'
}

report() {  # set label program-lines...
  local set=$1 label=$2
  shift 2
  echo
  echo "== $label ($runs runs each, medians)"
  local line name out cmd
  for ((r = 0; r < runs; r++)); do
    for line in "$@"; do
      IFS='|' read -r name out cmd <<<"$line"
      run_once "$set" "$name" "$out" "$cmd"
    done
  done
  printf '%-14s %-4s %8s %8s %9s %7s %10s %9s %9s %8s\n' program out wall cpu ms/page pages \
    bytes peak-KiB wall/ours cpu/ours
  local ours="" ours_cpu=""
  for line in "$@"; do
    IFS='|' read -r name out cmd <<<"$line"
    local times=$work/$set.$name.times file=$work/$set.$name.$out
    local wall cpu peak pages
    wall=$(median 1 "$times") cpu=$(median 2 "$times") peak=$(median 3 "$times")
    pages=$(pages_of "$file")
    [ -n "$ours" ] || ours=$wall ours_cpu=$cpu
    printf '%-14s %-4s %8.3f %8.2f %9.3f %7d %10d %9d %9.2f %8.2f\n' "$name" "$out" "$wall" "$cpu" \
      "$(awk -v w="$wall" -v p="$pages" 'BEGIN { print (p > 0 ? 1000 * w / p : 0) }')" \
      "$pages" "$(stat -c %s "$file")" "$peak" \
      "$(awk -v w="$wall" -v o="$ours" 'BEGIN { print (o > 0 ? w / o : 0) }')" \
      "$(awk -v w="$cpu" -v o="$ours_cpu" 'BEGIN { print (o > 0 ? w / o : 0) }')"
  done
}

# 10-point Courier is 12 characters an inch; lines 10 points apart are 7.2 a inch.
q_one="$quillet -q -1 --font Courier --size 10 --option media=A4 -o OUT"
t_one="$texttopdf 1 bench t 1 'PageSize=A4 cpi=12 lpi=7.2'"
report headers "5 MB of headers, 10-point Courier, A4, one page per sheet" \
  "quillet-print|pdf|$q_one $work/headers.txt" \
  "texttopdf|pdf|$t_one $work/headers.txt >OUT" \
  "enscript|ps|enscript -q -1 -fCourier10 -MA4 -o OUT $work/headers.txt" \
  "a2ps|ps|a2ps -q -1 --font-size=10 -MA4 -o OUT $work/headers.txt"

report small "300-line file, same settings (start-up)" \
  "quillet-print|pdf|$q_one $work/small.txt" \
  "texttopdf|pdf|$t_one $work/small.txt >OUT" \
  "enscript|ps|enscript -q -1 -fCourier10 -MA4 -o OUT $work/small.txt" \
  "a2ps|ps|a2ps -q -1 --font-size=10 -MA4 -o OUT $work/small.txt"

# 8-point Courier: 15 characters an inch, 9 lines an inch; two columns on a landscape sheet.
q_two="$quillet -q -2 -n --size 8 --font Courier --option media=A4 --title 'l{%f}, C{%d %t}, r{Page %p/%P}' -o OUT"
t_two="$texttopdf 1 bench t 1 'PageSize=A4 landscape columns=2 cpi=15 lpi=9 prettyprint=no'"
report corpus "${corpus_mb} MB corpus, two pages per sheet, 8 points, line numbers, title" \
  "quillet-print|pdf|$q_two $work/corpus.txt" \
  "texttopdf|pdf|$t_two $work/corpus.txt >OUT" \
  "enscript|ps|enscript -q -2r -C -fCourier8 -MA4 -o OUT $work/corpus.txt" \
  "a2ps|ps|a2ps -q -2 -C --font-size=8 -MA4 -o OUT $work/corpus.txt"

# Peak memory should not grow with the input: the same job on 300 KB of the corpus.
report corpus300k "300 KB of the corpus, same settings (peak memory baseline)" \
  "quillet-print|pdf|$q_two $work/corpus-300k.txt"
awk -v big="$(median 3 "$work/corpus.quillet-print.times")" \
  -v small="$(median 3 "$work/corpus300k.quillet-print.times")" \
  'BEGIN { printf "\nquillet-print peak memory, %s MB / 300 KB: %.3f (target <= 1.05)\n", '"$corpus_mb"', big / small }'

# The corpus job's scaling: N cores (taskset -c 0-N-1) and --jobs N, against enscript on one.
cores=$(nproc)
scaling=${SCALING_CORES:-}
if [ -z "$scaling" ]; then
  for ((n = 1; n < cores; n *= 2)); do scaling+="$n "; done
  scaling+=$cores
fi
scaling_lines=("enscript-1c|ps|taskset -c 0 enscript -q -2r -C -fCourier8 -MA4 -o OUT $work/corpus.txt")
for n in $scaling; do
  scaling_lines+=("tagged-${n}c|pdf|taskset -c 0-$((n - 1)) $q_two --jobs $n $work/corpus.txt")
  scaling_lines+=("no-tags-${n}c|pdf|taskset -c 0-$((n - 1)) $q_two --no-tags --jobs $n $work/corpus.txt")
done
echo
echo "== ${corpus_mb} MB corpus on 1 to $cores cores, --jobs N (${runs} runs each in turns, medians)"
for ((r = 0; r < runs; r++)); do
  for line in "${scaling_lines[@]}"; do
    IFS='|' read -r name out cmd <<<"$line"
    run_once scaling "$name" "$out" "$cmd"
  done
done
printf '%-14s %8s %8s %9s %10s %12s %13s\n' run wall cpu peak-KiB bytes wall/enscript wall/one-core
enscript_wall=$(median 1 "$work/scaling.enscript-1c.times")
for line in "${scaling_lines[@]}"; do
  IFS='|' read -r name out cmd <<<"$line"
  times=$work/scaling.$name.times
  one=$enscript_wall
  case $name in
    tagged-*) one=$(median 1 "$work/scaling.tagged-1c.times") ;;
    no-tags-*) one=$(median 1 "$work/scaling.no-tags-1c.times") ;;
  esac
  wall=$(median 1 "$times")
  printf '%-14s %8.3f %8.2f %9d %10d %12.2f %13.2f\n' "$name" "$wall" "$(median 2 "$times")" \
    "$(median 3 "$times")" "$(stat -c %s "$work/scaling.$name.$out")" \
    "$(awk -v w="$wall" -v e="$enscript_wall" 'BEGIN { print w / e }')" \
    "$(awk -v w="$wall" -v o="$one" 'BEGIN { print w / o }')"
done
