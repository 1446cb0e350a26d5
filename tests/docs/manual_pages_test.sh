#!/usr/bin/env bash
# The manual pages as man shows them: groff finds nothing to warn about (mandoc's lint too,
# where it is installed), and each example of quillet-print(1) runs, as printed, in a folder
# of its own with the files it names. The examples that name the queue Office run on a
# private print server that has one (root only; otherwise they are left out and said so).
#   manual_pages_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
export LC_ALL=C.UTF-8
unset LANGUAGE PRINTER LPDEST

source_dir=$1
build_dir=$2
pages=("$source_dir/docs/quillet-print.1" "$source_dir/docs/quillet.1")

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

for page in "${pages[@]}"; do
  warnings=$(MANWIDTH=100 man --warnings -l "$page" 2>&1 >/dev/null) || fail "man cannot show $page"
  [ -z "$warnings" ] || fail "$page: $warnings"
  if command -v mandoc >/dev/null; then
    lint=$(mandoc -Tlint -W warning "$page" 2>&1) || fail "$page: $lint"
  fi
done

work=$(mktemp -d /tmp/quillet-man-examples.XXXXXX)
dir=
cleanup() {
  [ -z "$dir" ] || "$source_dir/scripts/cupsd-private.sh" stop "$dir" >/dev/null 2>&1 || true
  rm -rf "$work" ${dir:+"$dir"}
}
trap cleanup EXIT

# The example lines: the tags of the EXAMPLES section, as man renders them.
mapfile -t examples < <(MANWIDTH=200 man -l "${pages[0]}" 2>/dev/null | col -b |
  sed -n '/^EXAMPLES$/,/^[A-Z]/p' | sed -n 's/^       \([^ \t].*\)$/\1/p' | grep -v '^Each example')
((${#examples[@]} >= 4)) || fail "too few examples found: ${examples[*]}"

office=no
if [ "$(id -u)" -eq 0 ] && [ -x /usr/sbin/cupsd ]; then
  dir=$(mktemp -d /tmp/quillet-man-cups.XXXXXX)
  "$source_dir/scripts/cupsd-private.sh" start "$dir" >/dev/null
  lpadmin -h "$dir/cups.sock" -p Office -E -v "file://$dir/out/Office.pdf" \
    -P /usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd >/dev/null 2>&1
  office=yes
fi

mkdir "$work/bin"
ln -s "$(realpath "$build_dir/quillet-print")" "$work/bin/quillet-print"
ran=0
for example in "${examples[@]}"; do
  if [[ $example == *Office* && $office == no ]]; then
    echo "not run (no private print server to hold the queue Office): $example"
    continue
  fi
  folder=$(mktemp -d "$work/example.XXXXXX")
  printf 'notes\n' >"$folder/notes.txt"
  printf 'int main() { return 0; }\n' >"$folder/main.cpp"
  printf 'first log line\n' >"$folder/build.log"
  printf 'second log\n' >"$folder/test.log"
  # No make file: make says so on standard error, which the example pipes.
  if ! output=$(cd "$folder" && env PATH="$work/bin:$PATH" ${dir:+CUPS_SERVER=$dir/cups.sock} \
    bash -c "$example" </dev/null 2>&1); then
    fail "example failed: $example: $output"
  fi
  [ -n "$(find "$folder" -name '*.pdf' -size +0)" ] || [[ $example == *Office* ]] ||
    fail "example wrote no PDF: $example: $output"
  ran=$((ran + 1))
done
echo "manual pages: no warnings; $ran of ${#examples[@]} examples ran as printed"
