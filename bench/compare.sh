#!/usr/bin/env bash
# Times a whole two-sided, numbered, titled print job of a large generated text to PDF
# against the pipelines users would otherwise pick, and prints times, ratios and memory.
#   bench/compare.sh [SIZE_MB]     (default 30)
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/bench_common.sh
size_mb=${1:-30}
work=$(mktemp -d /tmp/quillet-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT

# The peers are needed only here, not by the tests.
need_packages enscript a2ps paps ghostscript time

build_bench job_bench

timed() {  # key label command...: prints "label seconds peak_kib", keeps t_key and m_key
  local key=$1 label=$2; shift 2
  /usr/bin/time -f "%e %M" -o "$work/time" "$@" >/dev/null 2>"$work/stderr" || {
    echo "$label failed:"; tail -5 "$work/stderr"; return 1; }
  read -r secs kib <"$work/time"
  printf '%-28s %8.2f s %10d KiB\n' "$label" "$secs" "$kib"
  printf -v "t_$key" '%s' "$secs"
  printf -v "m_$key" '%s' "$kib"
}

big=$work/big.txt small=$work/small.txt
make_header_text $((size_mb * 1024 * 1024)) "$big"
make_header_text $((300 * 1024)) "$small"
echo "input: $(stat -c %s "$big") bytes, $(wc -l <"$big") lines"

timed wc "wc -L" wc -L "$big"
# job_bench prints the job's own time and AutoSize's separately; /usr/bin/time gives memory.
quillet_run() {  # key label input
  timed "$1" "$2 (job + AutoSize)" build/bench/job_bench "$3" "$work/$1.pdf" two
  build/bench/job_bench "$3" "$work/$1-2.pdf" two >"$work/$1.figures"
  sed 's/^/    /' "$work/$1.figures"
}
quillet_run small "quillet (300 KB)" "$small"
quillet_run quillet "quillet" "$big"
t_quillet=$(awk '$1 == "job_seconds" { print $2 }' "$work/quillet.figures")
autosize=$(awk '$1 == "autosize_seconds" { print $2 }' "$work/quillet.figures")
timed enscript_ps "enscript to PS" enscript -2r -C -o "$work/e.ps" "$big"
timed enscript "enscript | ps2pdf" sh -c "enscript -2r -C -o - '$big' | ps2pdf - '$work/e.pdf'"
timed a2ps "a2ps | ps2pdf" sh -c "a2ps -2 -o - '$big' | ps2pdf - '$work/a.pdf'"
timed paps "paps | ps2pdf" sh -c "paps '$big' | ps2pdf - '$work/p.pdf'"

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
fastest=$(printf '%s\n' "$t_enscript" "$t_a2ps" "$t_paps" | sort -g | head -1)
echo "fastest peer to PDF / quillet job: $(ratio "$fastest" "$t_quillet")x (target >= 2)"
echo "enscript to PS alone / quillet job: $(ratio "$t_enscript_ps" "$t_quillet")x"
echo "quillet peak memory 30 MB / 300 KB: $(ratio "$m_quillet" "$m_small")x (target <= 1.10)"
echo "AutoSize / wc -L: $(ratio "$autosize" "$t_wc")x (target <= 3)"
