#!/usr/bin/env bash
# Mixed-script printing: a corpus of real Japanese and Chinese text with lines of Arabic,
# Hebrew, Devanagari, Thai, Hangul and emoji, printed one-sided to PDF by quillet-print and
# to PostScript by paps (the peer that shapes), in one run: time per page and peak memory
#   sample  300 KB: every Nth line of one round of the corpus, so that it holds every
#           script in the round's proportions (the round's head is Japanese only)
#   full    the round repeated to SIZE_MB
# and the peak memory of full over sample (it should stay flat between them).
# Each program runs RUNS times per size, taking turns; medians.
#   bench/scripts_compare.sh [SIZE_MB] [RUNS]     (defaults 5 and 3)
#   QUILLET_PRINT=path/to/quillet-print bench/scripts_compare.sh   (skips the build)
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/bench_common.sh
size_mb=${1:-5}
runs=${2:-3}
work=$(mktemp -d /tmp/quillet-scripts.XXXXXX)
trap 'rm -rf "$work"' EXIT

# The peer and the real texts are needed only here, not by the tests.
need_packages paps manpages-ja fortunes-zh poppler-utils time

quillet=${QUILLET_PRINT:-}
if [ -z "$quillet" ]; then
  build_bench quillet-print
  quillet=$PWD/build/bench/quillet-print
fi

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

cut_at_line_end() {  # bytes file: the file cut to at most bytes, no character split
  head -c "$1" "$2" | sed '$d' >"$2.cut" && mv "$2.cut" "$2"
}

sample_bytes=$((300 * 1024))
every=$((($(stat -c %s "$round") + sample_bytes - 1) / sample_bytes))
awk -v n="$every" 'NR % n == 1' "$round" >"$work/sample.txt"
cut_at_line_end "$sample_bytes" "$work/sample.txt"
: >"$work/full.txt"
while [ "$(stat -c %s "$work/full.txt")" -lt $((size_mb * 1024 * 1024)) ]; do
  cat "$round" >>"$work/full.txt"
done
cut_at_line_end $((size_mb * 1024 * 1024)) "$work/full.txt"

# Runs command once, appending "seconds peak_kib" to the file times.
timed() {  # times command...
  local times=$1
  shift
  /usr/bin/time -f "%e %M" -o "$work/time" "$@" >/dev/null 2>"$work/stderr" || {
    echo "$* failed:"
    tail -5 "$work/stderr"
    return 1
  }
  cat "$work/time" >>"$times"
}

median() {  # column file
  sort -g -k"$1" "$2" | awk -v c="$1" '{ v[NR] = $c } END { print v[int((NR + 1) / 2)] }'
}

# Both programs once untimed, so that both find the font files in the page cache.
"$quillet" -1 -o "$work/q.pdf" "$work/sample.txt" >/dev/null 2>&1 || true
paps "$work/sample.txt" >"$work/p.ps" 2>/dev/null || true

printf '%-7s %9s %6s %-18s %7s %9s %11s %11s\n' size bytes lines program pages "median s" \
  ms/page "peak KiB"
for size in sample full; do
  corpus=$work/$size.txt
  for _ in $(seq 1 "$runs"); do
    timed "$work/$size.q" "$quillet" -1 -o "$work/q.pdf" "$corpus"
    timed "$work/$size.p" sh -c "paps '$corpus' >'$work/p.ps'"
  done
  q_pages=$(pdfinfo "$work/q.pdf" | awk '/^Pages:/ { print $2 }')
  # Debian's paps writes PostScript only; its own pages are counted there.
  p_pages=$(grep -c '^%%Page:' "$work/p.ps")
  q_secs=$(median 1 "$work/$size.q") p_secs=$(median 1 "$work/$size.p")
  for program in quillet-print paps; do
    if [ $program = paps ]; then
      pages=$p_pages secs=$p_secs peak=$(median 2 "$work/$size.p")
    else
      pages=$q_pages secs=$q_secs peak=$(median 2 "$work/$size.q")
      printf -v "peak_$size" %s "$peak"
    fi
    printf '%-7s %9s %6s %-18s %7s %9s %11.2f %11s\n' "$size" "$(stat -c %s "$corpus")" \
      "$(wc -l <"$corpus")" "$program" "$pages" "$secs" \
      "$(awk -v s="$secs" -v p="$pages" 'BEGIN { print 1000 * s / p }')" "$peak"
  done
  awk -v a="$q_secs" -v b="$q_pages" -v c="$p_secs" -v d="$p_pages" -v s="$size" \
    'BEGIN { printf "%-7s time per page, quillet-print / paps: %.2f\n", s, (a / b) / (c / d) }'
done
# shellcheck disable=SC2154 # set by printf -v above
awk -v a="$peak_sample" -v b="$peak_full" -v m="$size_mb" \
  'BEGIN { printf "quillet-print peak memory, %d MB / 300 KB sample: %d / %d KiB = %.3f\n", m, b, a, b / a }'
