#!/usr/bin/env bash
# Mixed-script printing: a corpus of real Japanese and Chinese text with lines of Arabic,
# Hebrew, Devanagari, Thai, Hangul and emoji, repeated to size, printed one-sided to PDF by
# job_bench and by paps (the peer that shapes), in one run: time per page and peak memory,
# at 300 KB and at the full size (memory should stay flat between them).
#   bench/scripts_compare.sh [SIZE_MB]     (default 5)
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/bench_common.sh
size_mb=${1:-5}
work=$(mktemp -d /tmp/quillet-scripts.XXXXXX)
trap 'rm -rf "$work"' EXIT

# The peer and the real texts are needed only here, not by the tests.
need_packages paps manpages-ja fortunes-zh time

build_bench job_bench

# One round of text: Japanese manual pages (their source), Chinese fortunes, and lines of
# the scripts that need shaping.
round=$work/round.txt
{
  find /usr/share/man/ja -name '*.gz' | sort | head -200 | xargs zcat 2>/dev/null
  cat /usr/share/games/fortunes/zh/* 2>/dev/null || true
  for i in $(seq 1 200); do
    echo "$i مرحبا بكم في الطابعة، هذا سطر عربي طويل بعض الشيء 123"
    echo "$i שלום עולם, זו שורה בעברית עם מספר 456"
    echo "$i क्षत्रिय संस्कृत हिन्दी भाषा में एक पंक्ति"
    echo "$i ภาษาไทยน้ำใจ สวัสดีครับ"
    echo "$i 한국어 문장입니다 café naïve 👍🏽 👨‍👩‍👧"
  done
} | iconv -f UTF-8 -t UTF-8 -c >"$round"

make_corpus() {  # bytes out
  local bytes=$1 out=$2
  : >"$out"
  while [ "$(stat -c %s "$out")" -lt "$bytes" ]; do cat "$round" >>"$out"; done
  # Cut at a line end so that no character is split.
  head -c "$bytes" "$out" | sed '$d' >"$out.cut" && mv "$out.cut" "$out"
}

timed() {  # label command...: prints "label seconds peak_kib" and keeps secs/kib
  local label=$1; shift
  /usr/bin/time -f "%e %M" -o "$work/time" "$@" >"$work/stdout" 2>"$work/stderr" || {
    echo "$label failed:"; tail -5 "$work/stderr"; return 1; }
  read -r secs kib <"$work/time"
  printf '%-30s %8.2f s %10d KiB' "$label" "$secs" "$kib"
}

for size in 300k full; do
  corpus=$work/$size.txt
  if [ "$size" = 300k ]; then make_corpus $((300 * 1024)) "$corpus"; else
    make_corpus $((size_mb * 1024 * 1024)) "$corpus"; fi
  echo "== $size: $(stat -c %s "$corpus") bytes, $(wc -l <"$corpus") lines"
  timed "quillet" build/bench/job_bench "$corpus" "$work/q.pdf" one
  q_secs=$(awk '$1 == "job_seconds" { print $2 }' "$work/stdout")
  q_pages=$(awk '$1 == "pages" { print $2 }' "$work/stdout")
  echo "   job ${q_secs} s, ${q_pages} pages, $(awk -v s="$q_secs" -v p="$q_pages" 'BEGIN { printf "%.2f", 1000 * s / p }') ms/page"
  # Debian's paps writes PostScript only; its own pages are counted there.
  timed "paps (PostScript)" sh -c "paps '$corpus' >'$work/p.ps'"
  p_secs=$(awk '{ print $1 }' "$work/time")
  p_pages=$(grep -c '^%%Page:' "$work/p.ps")
  echo "   ${p_pages} pages, $(awk -v s="$p_secs" -v p="$p_pages" 'BEGIN { printf "%.2f", 1000 * s / p }') ms/page"
  awk -v a="$q_secs" -v b="$q_pages" -v c="$p_secs" -v d="$p_pages" \
    'BEGIN { printf "   time per page, quillet / paps: %.2f\n", (a / b) / (c / d) }'
done
