#!/usr/bin/env bash
# What tagging costs: the corpus of compare.sh (the system headers, 30 MB) printed as its job
# is (two pages per sheet, numbered, titled, 7-point Courier, A4) to a tagged PDF and with
# --no-tags, the two taking turns RUNS times in one run; medians of wall time, CPU time and
# peak memory, the file sizes, and the ratios (aims: time under 1.10, size under 1.15).
#   bench/tags_cost.sh [RUNS] [CORPUS_MB]     (defaults 3 and 30)
#   QUILLET_PRINT=path/to/quillet-print bench/tags_cost.sh   (skips the build)
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/bench_common.sh
runs=${1:-3}
corpus_mb=${2:-30}
work=$(mktemp -d /tmp/quillet-tags.XXXXXX)
trap 'rm -rf "$work"' EXIT
need_packages time

quillet=${QUILLET_PRINT:-}
if [ -z "$quillet" ]; then
  build_bench quillet-print
  quillet=build/bench/quillet-print
fi
make_header_text $((corpus_mb * 1024 * 1024)) "$work/corpus.txt"
echo "input: $(stat -c %s "$work/corpus.txt") bytes, $(wc -l <"$work/corpus.txt") lines"

job=(-q -2 -n --font Courier --size 7 --title "l{%f}, C{%d %t}, r{Page %p/%P}"
     --margins 1,1,1,1 --option media=A4)
for ((i = 1; i <= runs; i++)); do
  for variant in tagged untagged; do
    flags=()
    [ "$variant" = untagged ] && flags=(--no-tags)
    (cd "$work" && QUILLET_CACHE_HOME= /usr/bin/time -f "%e %U %S %M" -o "$work/time" \
      "$OLDPWD/$quillet" "${job[@]}" "${flags[@]}" -o "$work/$variant.pdf" corpus.txt)
    read -r wall user sys kib <"$work/time"
    echo "$variant $wall $(awk -v u="$user" -v s="$sys" 'BEGIN { print u + s }') $kib" \
      >>"$work/figures"
  done
done

median() {  # variant column
  awk -v v="$1" -v c="$2" '$1 == v { print $c }' "$work/figures" | sort -g |
    awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'
}
pages=$(pdfinfo "$work/tagged.pdf" | awk '/^Pages:/ { print $2 }')
printf '%-10s %9s %9s %11s %13s\n' "" "wall s" "cpu s" "peak KiB" "bytes"
for variant in tagged untagged; do
  printf '%-10s %9.2f %9.2f %11d %13d\n' "$variant" "$(median "$variant" 2)" \
    "$(median "$variant" 3)" "$(median "$variant" 4)" "$(stat -c %s "$work/$variant.pdf")"
done
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", (b > 0 ? a / b : 0) }'; }
echo "pages: $pages; medians of $runs runs each"
echo "time tagged / untagged: $(ratio "$(median tagged 2)" "$(median untagged 2)") wall," \
  "$(ratio "$(median tagged 3)" "$(median untagged 3)") cpu (aim < 1.10)"
echo "size tagged / untagged: $(ratio "$(stat -c %s "$work/tagged.pdf")" \
  "$(stat -c %s "$work/untagged.pdf")") (aim < 1.15)"
