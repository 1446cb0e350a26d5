#!/usr/bin/env bash
# quillet-texttopdf inside a private print server that carries it and its rule: lp of a text
# file gives a PDF in our fonts and layout; a bad option value fails the job with our message
# in the server's log and leaves the queue printing.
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

# A bad value first: the job fails and the queue goes on printing.
printf 'never printed\n' >"$work/bad.txt"
bad=$(print_job -o columns=3 "$work/bad.txt")
grep -q "^E .*\[Job $bad\] columns=3: one or two columns (pages side by side on a sheet) only$" \
  "$log" || fail "job $bad: no error line of ours in the log"
grep -q "\[Job $bad\] Job stopped due to filter errors" "$log" ||
  fail "job $bad was not stopped as failed"
if lpstat -W completed -o "$queue" | grep -q "^$queue-$bad "; then
  fail "job $bad counts as completed"
fi
[ ! -s "$out" ] || fail "job $bad left output behind"
lpstat -p "$queue" | grep -q "enabled" || fail "the failed job disabled the queue"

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
echo "filter in a private server: bad value failed job $bad cleanly, text and C source printed"
