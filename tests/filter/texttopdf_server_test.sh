#!/usr/bin/env bash
# quillet-texttopdf inside a private print server that carries it and its rule: lp of a text
# file gives a PDF in our fonts and layout; every job completes with all of its text, at the
# pitch cpi and lpi ask for, a value the filter cannot use only warned about in the log.
#   texttopdf_server_test.sh SOURCE_DIR BUILD_DIR
# Exits 77 (skipped) where no server can be started (not root, no cupsd).
set -euo pipefail
export LC_ALL=C
unset LANGUAGE

source_dir=$1
build_dir=$2
filter=$build_dir/quillet-texttopdf

if [ "$(id -u)" -ne 0 ] || [ ! -x /usr/sbin/cupsd ]; then
  echo "needs root and cupsd for a private print server: skipped"
  exit 77
fi

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

dir=$(mktemp -d /tmp/quillet-filter-cups.XXXXXX)
work=$(mktemp -d /tmp/quillet-filter-work.XXXXXX)
cleanup() {
  "$source_dir/scripts/cupsd-private.sh" stop "$dir" || true
  rm -rf "$dir" "$work"
}
trap cleanup EXIT
"$source_dir/scripts/cupsd-private.sh" start "$dir" "$filter" >/dev/null
export CUPS_SERVER=$dir/cups.sock
queue=QuilletText
log=$dir/logs/error_log
out=$dir/out/$queue.pdf

# Sends a job with lp and waits until the server has finished with it; prints its number.
print_job() {
  local reply id deadline
  reply=$(lp -d "$queue" "$@") || fail "lp $*: $reply"
  id=${reply#request id is "$queue"-}
  id=${id%% *}
  deadline=$((SECONDS + 60))
  until grep -qE "\[Job $id\] (Job completed|Job stopped)" "$log"; do
    ((SECONDS < deadline)) || fail "job $id did not finish within 60 s"
    sleep 0.2
  done
  echo "$id"
}

# The first page's words with their boxes (pdftotext -bbox): "xMin yMin xMax yMax word".
words_of() {
  pdftotext -bbox -f 1 -l 1 "$1" - |
    sed -n 's/.*<word xMin="\([0-9.]*\)" yMin="\([0-9.]*\)" xMax="\([0-9.]*\)" yMax="\([0-9.]*\)">\(.*\)<\/word>/\1 \2 \3 \4 \5/p'
}

# Width of the word "0123456789" and the step from its line to the next, in points.
pitch_of() {
  words_of "$1" | awk '$5 == "0123456789" { x = $3 - $1; y = $2 } $5 == "9876543210" { s = $2 - y }
    END { printf "%.1f %.1f\n", x, s }'
}

# A print job has nobody to ask: every job completes, with all of its text.
long=$(for i in $(seq 100 136); do printf 'w%sxy ' "$i"; done)
printf '%s\n' "$long" >"$work/long.txt"
printf 'before\0after \001\177 end\n' >"$work/nul.txt"
printf '\xff\xfeG\x00r\x00\xfc\x00n\x00\n\x00' >"$work/utf16.txt"
printf '0123456789\n9876543210\nthe last line\n' >"$work/pitch.txt"
# option | file | text that must arrive (spaces and line ends left out) | pitch or "-"
# At 10 points the body face (0.6 em) sets 10 characters in 60 points, lines 10 points apart.
cases=(
  "|long.txt|${long// /}|-"
  "|nul.txt|beforeafter|-"
  "|utf16.txt|Grün|-"
  "columns=3|pitch.txt|thelastline|-"
  "cpi=15|pitch.txt|0123456789|48 8"
  "lpi=8|pitch.txt|thelastline|54 9"
  "page-left=abc|pitch.txt|thelastline|60 10"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r option file wanted pitch <<<"$entry"
  args=()
  [ -z "$option" ] || args=(-o "$option")
  id=$(print_job "${args[@]}" "$work/$file")
  lpstat -W completed -o "$queue" | grep -q "^$queue-$id " ||
    fail "$file ${option:-}: job $id not completed: $(grep "\[Job $id\]" "$log" | tail -n 3)"
  grep -q "\[Job $id\] Started filter .*/quillet-texttopdf" "$log" || fail "$file: our filter did not run"
  text=$(pdftotext "$out" - | tr -d ' \n')
  [[ $text == *"$wanted"* ]] || fail "$file ${option:-}: \"$wanted\" not in the PDF's text: $text"
  if [ "$pitch" != - ]; then
    got=$(pitch_of "$out")
    # Within half a point: pdftotext's boxes are the glyphs' own.
    awk -v got="$got" -v want="$pitch" 'BEGIN { split(got, g); split(want, w)
      exit !((g[1] - w[1])^2 < 0.25 && (g[2] - w[2])^2 < 0.25) }' ||
      fail "$file ${option:-}: pitch $got, wanted $pitch"
  fi
  # lp sends page-left=abc as no value at all (it is an integer attribute), so only
  # columns=3 reaches the filter to be warned about.
  if [ "$option" = columns=3 ]; then
    grep -q "^W .*\[Job $id\] columns=3: .*; printing two$" "$log" ||
      fail "job $id: no WARNING for $option in the log"
  fi
done
lpstat -p "$queue" | grep -q "enabled" || fail "a job disabled the queue"
# The filter keeps nothing in the server's folders (its home is the temporary folder).
left=$(find "$dir/spool/tmp" "$dir/cache" -mindepth 1 \( -name '.cache' -o -name 'font-matches*' \) -print)
[ -z "$left" ] || fail "the filter left files behind: $left"

# Files lp types as plain text or as C source (which the server turns into plain text).
printf 'Milk\nBread\nüber café\n' >"$work/list.txt"
printf 'int main(void) { return 0; }\n' >"$work/tiny.c"
for file in list.txt tiny.c; do
  id=$(print_job -t "Job title of $file" "$work/$file")
  grep -q "\[Job $id\] Started filter .*/quillet-texttopdf" "$log" ||
    fail "$file: our filter did not run"
  lpstat -W completed -o "$queue" | grep -q "^$queue-$id " || fail "$file: job $id not completed"
  [ -s "$out" ] || fail "$file: no PDF spooled"
  text=$(pdftotext "$out" -)
  # The command line's default title field shows the job's title as %f, and the page.
  for wanted in "Job title of $file" "Page 1 of 1" "$(head -n1 "$work/$file")" \
    "$(tail -n1 "$work/$file")"; do
    [[ $text == *"$wanted"* ]] || fail "$file: \"$wanted\" not in the PDF's text: $text"
  done
  fonts=$(pdffonts "$out")
  [[ $fonts == *NimbusMonoPS-Regular* ]] || fail "$file: not our body face: $fonts"
  [[ $fonts != *DejaVuSansMono* ]] || fail "$file: the stock filter's face is in the PDF: $fonts"
done
echo "filter in a private server: long lines, NUL bytes, UTF-16, cpi, lpi and unusable values all printed; text and C source printed"
