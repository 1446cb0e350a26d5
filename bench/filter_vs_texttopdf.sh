#!/usr/bin/env bash
# quillet-texttopdf beside the stock texttopdf on the same text jobs, in one run: two private
# print servers from scripts/cupsd-private.sh, the same queue (generic PDF driver, file
# output) on each, one carrying our filter and its rule, the other only the system's
# filters. For each input: the median time from lp to the completed job, the PDF that
# arrives (bytes, pages), and ours / texttopdf. Jobs alternate between the servers, so the
# noise of a shared machine falls on both alike. Needs root (cupsd) and a built filter.
#   bench/filter_vs_texttopdf.sh [BUILD_DIR] [ROUNDS]   (defaults build/main, 5)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/main}
rounds=${2:-5}
filter=$build/quillet-texttopdf
[ -x "$filter" ] || { echo "build quillet-texttopdf in $build first" >&2; exit 1; }
[ "$(id -u)" -eq 0 ] || { echo "needs root for the private print servers" >&2; exit 1; }
[ -x /usr/lib/cups/filter/texttopdf ] || { echo "texttopdf (cups-filters) is missing" >&2; exit 1; }
source bench/bench_common.sh

work=$(mktemp -d /tmp/quillet-filter-bench.XXXXXX)
ours=$(mktemp -d /tmp/quillet-bench-ours.XXXXXX)
stock=$(mktemp -d /tmp/quillet-bench-stock.XXXXXX)
cleanup() {
  scripts/cupsd-private.sh stop "$ours" >/dev/null 2>&1 || true
  scripts/cupsd-private.sh stop "$stock" >/dev/null 2>&1 || true
  rm -rf "$work" "$ours" "$stock"
}
trap cleanup EXIT
scripts/cupsd-private.sh start "$ours" "$filter" >/dev/null
scripts/cupsd-private.sh start "$stock" >/dev/null
queue=QuilletPlain

# Sends file to the server in dir and waits for the job to end; prints seconds taken,
# the filter that ran, and the PDF's bytes and pages.
job() {  # dir file
  local dir=$1 file=$2 reply id start end log=$1/logs/error_log
  start=$(date +%s.%N)
  reply=$(lp -h "$dir/cups.sock" -d "$queue" "$file")
  id=${reply#request id is "$queue"-}
  id=${id%% *}
  until grep -qE "\[Job $id\] (Job completed|Job stopped)" "$log"; do sleep 0.005; done
  end=$(date +%s.%N)
  grep -q "\[Job $id\] Job completed" "$log" || { echo "job $id failed in $dir" >&2; exit 1; }
  local used
  used=$(grep -oE "\[Job $id\] Started filter [^ ]*/(quillet-texttopdf|texttopdf)" "$log" |
    sed 's|.*/||' | head -n1)
  local out=$dir/out/$queue.pdf
  echo "$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.3f", e - s }') $used" \
    "$(stat -c %s "$out") $(pdfinfo "$out" | awk '/^Pages:/ { print $2 }')"
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

printf 'Milk\nBread\nCheese\n' >"$work/short.txt"
make_header_text $((256 * 1024)) "$work/headers-256k.txt"
make_header_text $((4 * 1024 * 1024)) "$work/headers-4m.txt"
echo "rounds: $rounds; queue $queue (generic PDF driver) on both servers"
printf '%-18s %8s   %-30s   %-30s   %s\n' "" "" "quillet-texttopdf" "texttopdf" "ours / texttopdf"
printf '%-18s %8s   %8s %12s %8s   %8s %12s %8s   %s\n' input lines "time" "PDF bytes" pages \
  "time" "PDF bytes" pages "time, PDF bytes"
for input in short.txt headers-256k.txt headers-4m.txt; do
  : >"$work/a" ; : >"$work/b"
  for _ in $(seq 1 "$rounds"); do
    job "$ours" "$work/$input" >>"$work/a"
    job "$stock" "$work/$input" >>"$work/b"
  done
  ta=$(awk '{ print $1 }' "$work/a" | median) tb=$(awk '{ print $1 }' "$work/b" | median)
  read -r _ fa sa pa < <(tail -n1 "$work/a")
  read -r _ fb sb pb < <(tail -n1 "$work/b")
  [ "$fa" = quillet-texttopdf ] && [ "$fb" = texttopdf ] ||
    { echo "$input: the filters were $fa and $fb" >&2; exit 1; }
  printf '%-18s %8s   %7ss %12s %8s   %7ss %12s %8s   %.2f, %.2f\n' "$input" \
    "$(wc -l <"$work/$input")" "$ta" "$sa" "$pa" "$tb" "$sb" "$pb" \
    "$(awk -v a="$ta" -v b="$tb" 'BEGIN { print a / b }')" \
    "$(awk -v a="$sa" -v b="$sb" 'BEGIN { print a / b }')"
done
