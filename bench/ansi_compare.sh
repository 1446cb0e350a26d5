#!/usr/bin/env bash
# Times a print job of a coloured log (grep --color=always over the compare corpus, cut to
# SIZE_MB) with --ansi beside the same job of the same text without its escapes, in one run.
#   bench/ansi_compare.sh [SIZE_MB] [RUNS]
#   (defaults 30 and 1: medians of RUNS)
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/bench_common.sh
size_mb=${1:-30}
runs=${2:-1}
work=$(mktemp -d /tmp/quillet-ansibench.XXXXXX)
trap 'rm -rf "$work"' EXIT

need_packages time

build_bench quillet-print
program=$PWD/build/bench/quillet-print

seconds() {  # command...: prints the elapsed seconds, or fails with the command's errors
  /usr/bin/time -f "%e %MkB" -o "$work/time" "$@" >/dev/null 2>"$work/stderr" || {
    echo "failed: $*" >&2; tail -5 "$work/stderr" >&2; return 1; }
  cat "$work/time"
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }

bytes=$((size_mb * 1024 * 1024))
make_header_text "$bytes" "$work/corpus.h"
# Line numbers, matches and separators coloured as grep colours them, cut at a line end.
set +o pipefail  # head stops grep early
GREP_COLORS='ms=01;31:mc=01;31:sl=:cx=:fn=35:ln=32:bn=32:se=36' \
  grep --color=always -n -E 'struct|const|return|int|^' "$work/corpus.h" | head -c "$bytes" |
  sed '$d' >"$work/coloured.log"
set -o pipefail
sed 's/\x1b\[[0-9;]*[mK]//g' "$work/coloured.log" >"$work/plain.log"
escapes=$(grep -o $'\x1b\[' "$work/coloured.log" | wc -l)
echo "input: $(stat -c %s "$work/coloured.log") bytes coloured ($escapes escape sequences)," \
  "$(stat -c %s "$work/plain.log") bytes plain, $(wc -l <"$work/plain.log") lines; $runs run(s)"

cd "$work"  # no QUILLET.INI here: the defaults without a profile
plain=() coloured=()
for ((i = 0; i < runs; i++)); do
  plain+=("$(seconds "$program" -o plain.pdf plain.log)")
  coloured+=("$(seconds "$program" --ansi -o coloured.pdf coloured.log)")
done
t_plain=$(printf '%s\n' "${plain[@]}" | cut -d' ' -f1 | median)
t_col=$(printf '%s\n' "${coloured[@]}" | cut -d' ' -f1 | median)
printf '%-34s %8.2f s   (runs: %s)\n' "quillet, the text without escapes" "$t_plain" "${plain[*]}"
printf '%-34s %8.2f s   (runs: %s)\n' "quillet --ansi, the coloured log" "$t_col" "${coloured[*]}"
echo "pages: $(pdfinfo plain.pdf | awk '/^Pages/ { print $2 }') plain," \
  "$(pdfinfo coloured.pdf | awk '/^Pages/ { print $2 }') coloured"
echo "--ansi / plain: $(ratio "$t_col" "$t_plain")x (target <= 1.5)"
