#!/usr/bin/env bash
# Runs the bash completion of quillet-print as bash does (COMP_WORDS, COMP_CWORD, then the
# function) and compares COMPREPLY with what it should offer.
#   quillet_print_completion_test.sh SOURCE_DIR BUILD_DIR
# Queue names come from the private print server when CUPS_SERVER names it; otherwise the
# server is one that does not exist, and only the PDF destination is listed.
set -uo pipefail

source_dir=$(realpath "$1")
program=$(realpath "$2")/quillet-print
export LC_ALL=C.UTF-8
# The test fonts only (the URW faces and DejaVu), whatever the machine has.
export FONTCONFIG_FILE=$source_dir/tests/support/fonts.conf

private_server=no
if [[ ${CUPS_SERVER:-} == /* && -e "$(dirname "$CUPS_SERVER")/private-server" ]]; then
  private_server=yes
else
  export CUPS_SERVER=/nonexistent/quillet-completion-test.sock
fi

# shellcheck source=../../data/completion/quillet-print
source "$source_dir/data/completion/quillet-print"

failures=0
work=$(mktemp -d /tmp/quillet-completion.XXXXXX)
trap 'rm -rf "$work"' EXIT
touch "$work/notes.txt" "$work/notes.log" "$work/other.txt"
mkdir "$work/notes folder"
cd "$work" || exit 1

# check "WORD|WORD|..." "EXPECTED REPLIES, one per line, sorted": the last word is the one
# being completed.
check() {
  local words
  # One word a line, so a last word that is empty stays a word.
  mapfile -t words < <(printf '%s\n' "${1//|/$'\n'}")
  COMP_WORDS=("$program" "${words[@]}")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  _quillet_print
  local got
  got=$(printf '%s\n' "${COMPREPLY[@]}" | sort)
  if [[ $got != "$2" ]]; then
    echo "FAIL: completing [$1]: got"
    echo "$got"
    echo "  wanted"
    echo "$2"
    failures=$((failures + 1))
  fi
}

# Options: long and short, only those that begin with the word.
check "--li" $'--line-numbers\n--list-fonts\n--list-languages\n--list-printers'
check "--wr" "--wrap"
check "--wrap|=|w" "word"
check "--direction|" $'auto\nltr\nrtl'
check "--bottom" $'--bottom\n--bottom-margin'
check "-" "$(_quillet_print_options | tr ' ' '\n' | sort)"
# Font families, escaped, or plain inside a quote the user opened; "--font=" arrives as
# "--font" "=" "...".
check "--font|DejaVu\\ S" $'DejaVu\\ Sans\nDejaVu\\ Sans\\ Mono\nDejaVu\\ Serif'
check "--font|\"Nimbus M" "Nimbus Mono PS"
check "--font|=|Nimbus\\ R" "Nimbus\\ Roman"
check "--font|=" "$("$program" --list-fonts | while IFS= read -r f; do printf '%q\n' "$f"; done | sort)"
check "-n|--font|URW\\ " $'URW\\ Bookman\nURW\\ Gothic'
# A word that would run a command is only ever matched, never run.
check "--font|\$(touch\\ ran)" ""
[[ ! -e ran ]] || { echo "FAIL: the completion ran a command from the word"; failures=$((failures + 1)); }
# Fixed value lists.
check "--size|" "auto"
check "--encoding|ISO" $'ISO-8859-1\nISO-8859-15'
check "--encoding|l" "lines"
check "--highlight|au" "auto"
check "--highlight|pyt" "python"
check "--style|" $'color\nmono'
# Values with no list offer nothing (not file names).
check "--title|" ""
check "--pages|" ""
# File names for the files, -o and --profile.
check "notes" $'notes folder\nnotes.log\nnotes.txt'
check "-o|oth" "other.txt"
check "--profile|notes.l" "notes.log"
check "--password-file|oth" "other.txt"
# User names for -U, as lp -U takes them.
check "-U|roo" "root"
check "--pass" "--password-file"
# Queues: the PDF destination always, the server's queues when there is one.
check "-d|P" "PDF"
check "--printer|=|PD" "PDF"
if [[ $private_server == yes ]]; then
  check "-d|QuilletM" "QuilletMemo"
  check "--printer|QuilletC" $'QuilletCancel\nQuilletClass\nQuilletCli'
  check "-d|" "$("$program" --list-printers | awk 'NR > 1 { print $1 }' | sort)"
else
  echo "no private print server: queue names other than PDF not checked"
fi

# Every long option of --help is offered (the examples also show other programs' flags).
while read -r option; do
  [[ " $(_quillet_print_options) " == *" $option "* ]] || {
    echo "FAIL: $option (in --help) is not completed"
    failures=$((failures + 1))
  }
done < <("$program" --help | sed '/^Examples:/q' | grep -oE -- '--[a-z][a-z-]+' | sort -u)

((failures == 0)) || exit 1
echo "completion: all cases passed"
