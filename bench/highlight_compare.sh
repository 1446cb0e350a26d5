#!/usr/bin/env bash
# Times a whole two-sided, numbered print job of a large generated C text to PDF with and
# without syntax highlighting, and the highlighting peer piped into ps2pdf, in one run.
#   bench/highlight_compare.sh [SIZE_MB] [RUNS] [PEER_LIMIT_S]
#   (defaults 30, 3 and 900: medians of RUNS; the peer takes hours on 30 MB, so it is stopped
#   after PEER_LIMIT_S seconds and its time reported as more than that; 0 leaves it out)
# Ours are timed in turns, wall and CPU (user + system: the highlighting runs on a thread of
# its own, so on a loaded machine the CPU ratio is the steadier figure).
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/bench_common.sh
size_mb=${1:-30}
runs=${2:-3}
peer_limit=${3:-900}
work=$(mktemp -d /tmp/quillet-hlbench.XXXXXX)
trap 'rm -rf "$work"' EXIT

need_packages enscript ghostscript time

build_bench quillet-print
program=$PWD/build/bench/quillet-print

seconds() {  # command...: prints the elapsed seconds, or fails with the command's errors
  /usr/bin/time -f "%e" -o "$work/time" "$@" >/dev/null 2>"$work/stderr" || {
    echo "failed: $*" >&2; tail -5 "$work/stderr" >&2; return 1; }
  cat "$work/time"
}

timed() {  # command...: prints the elapsed and the CPU seconds
  /usr/bin/time -f "%e %U %S" -o "$work/time" "$@" >/dev/null 2>"$work/stderr" || {
    echo "failed: $*" >&2; tail -5 "$work/stderr" >&2; return 1; }
  awk '{ printf "%.2f %.2f\n", $1, $2 + $3 }' "$work/time"
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }

big=$work/big.h
make_header_text $((size_mb * 1024 * 1024)) "$big"
echo "input: $(stat -c %s "$big") bytes, $(wc -l <"$big") lines; $runs runs each, medians"

common=(-2 -n --font Courier --size 7 --tab-width 8)
plain=() highlighted=() cpu_plain=() cpu_high=()
cd "$work"  # no QUILLET.INI here: the defaults without a profile
for ((i = 0; i < runs; i++)); do
  times=$(timed "$program" "${common[@]}" -o plain.pdf "$big")
  plain+=("${times% *}") cpu_plain+=("${times#* }")
  times=$(timed "$program" "${common[@]}" --highlight c -o colour.pdf "$big")
  highlighted+=("${times% *}") cpu_high+=("${times#* }")
done
t_plain=$(printf '%s\n' "${plain[@]}" | median)
t_high=$(printf '%s\n' "${highlighted[@]}" | median)
c_plain=$(printf '%s\n' "${cpu_plain[@]}" | median)
c_high=$(printf '%s\n' "${cpu_high[@]}" | median)
printf '%-34s %8.2f s   (runs: %s)\n' "quillet plain" "$t_plain" "${plain[*]}"
printf '%-34s %8.2f s   (runs: %s)\n' "quillet --highlight c" "$t_high" "${highlighted[*]}"
printf '%-34s %8.2f s   (runs: %s)\n' "quillet plain, CPU" "$c_plain" "${cpu_plain[*]}"
printf '%-34s %8.2f s   (runs: %s)\n' "quillet --highlight c, CPU" "$c_high" "${cpu_high[*]}"
echo "highlighted / plain: $(ratio "$t_high" "$t_plain")x wall (target <= 1.3)," \
  "$(ratio "$c_high" "$c_plain")x CPU (target <= 1.5)"
((peer_limit > 0)) || exit 0
# The peer is slow (minutes): its figure comes last, so ours are seen meanwhile.
peer="enscript -2r -C --highlight=c --color -o - '$big' | ps2pdf - peer.pdf"
if t_peer=$(seconds timeout "$peer_limit" sh -c "$peer" 2>/dev/null); then
  printf '%-34s %8.2f s   (one run)\n' "enscript --highlight | ps2pdf" "$t_peer"
  echo "peer / highlighted: $(ratio "$t_peer" "$t_high")x (target > 1)"
else
  printf '%-34s %8s s   (stopped after %s s, not finished)\n' "enscript --highlight | ps2pdf" \
    "> $peer_limit" "$peer_limit"
  echo "peer / highlighted: > $(ratio "$peer_limit" "$t_high")x (target > 1)"
fi
