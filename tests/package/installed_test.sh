#!/usr/bin/env bash
# Runs inside a root of its own (tests/package/fresh_root_test.sh makes one) as root:
# installs the packages in DEBS with apt, prints from the installed files as an ordinary
# user (plain, highlighted, the desktop's "Print to PDF" with its notification, and a text
# job through the print filter on a print server of its own), checks that the dialog never
# becomes the default program for text files, and purges the packages again.
#   installed_test.sh DEBS
set -euo pipefail
export LC_ALL=C.UTF-8 DEBIAN_FRONTEND=noninteractive
unset LANGUAGE XDG_CURRENT_DESKTOP XDG_DATA_DIRS XDG_CONFIG_DIRS DISPLAY WAYLAND_DISPLAY
debs=$1
here=$(dirname "$(realpath "$0")")

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

work=$(mktemp -d /tmp/quillet-installed.XXXXXX)
chmod 0755 "$work"
# The user the prints run as, with a home of their own.
user=nobody
home=$work/home
mkdir -p "$home"
chown "$user" "$home"
as_user() {
  runuser -u "$user" -- env HOME="$home" XDG_CONFIG_HOME="$home/.config" \
    XDG_DATA_HOME="$home/.local/share" "$@"
}

default_before=$(as_user xdg-mime query default text/plain || true)

echo "== install"
apt-get install -y -q --no-install-recommends "$debs"/quillet-print_*.deb "$debs"/quillet_*.deb
[[ $(quillet-print --version) == *GPL-3.0-or-later* ]] || fail "--version names no licence"

echo "== the dialog is no default program for text files"
default_after=$(as_user xdg-mime query default text/plain || true)
[[ $default_after == "$default_before" ]] ||
  fail "xdg-mime's default for text/plain went from '$default_before' to '$default_after'"
# Where the dialog's entry is the only one there is.
only=$work/only-quillet
mkdir -p "$only/applications"
cp /usr/share/applications/quillet.desktop "$only/applications/"
update-desktop-database "$only/applications"
alone=$(as_user env XDG_DATA_DIRS="$only" xdg-mime query default text/plain || true)
[[ $alone != quillet.desktop ]] || fail "alone, the dialog is the default for text/plain"
echo "text/plain default: '$default_after' before and after; with only the dialog's entry: '$alone'"

echo "== quillet-print from the installed files"
cd "$work"
printf 'installed line one\ninstalled line two\n' >notes.txt
printf '/* installed comment */\nint installed(void);\n' >code.c
chown "$user" "$work"
as_user quillet-print -q -d PDF -o notes.pdf notes.txt
[[ $(pdftotext notes.pdf -) == *"installed line two"* ]] || fail "the plain PDF does not read back"
as_user quillet-print -q -d PDF --highlight auto -o code.pdf code.c 2>highlight.log ||
  fail "the highlighted print failed: $(cat highlight.log)"
! grep -q "not available" highlight.log || fail "no highlighting: $(cat highlight.log)"
[[ $(pdftotext code.pdf -) == *"installed comment"* ]] || fail "the highlighted PDF does not read back"
# The comment is drawn in a colour of its own, so the page is not all black on white.
pdftoppm -r 50 -png code.pdf code
colours=$(convert code-1.png -format '%k' info:)
((colours > 2)) || fail "the highlighted page has $colours colours"

echo "== Print to PDF, with its notification"
{ read -r bus_address; read -r bus_pid; } < <(as_user dbus-daemon --session --fork \
  --print-address=1 --print-pid=1)
record=$work/notifications.jsonl
as_user touch "$record"
coproc RECORDER { as_user env DBUS_SESSION_BUS_ADDRESS="$bus_address" \
  python3 "$here/notification_recorder.py" "$record"; }
read -r -t 20 ready <&"${RECORDER[0]}" && [[ $ready == ready ]] || fail "no notification service"
print_to_pdf() {
  (cd / && as_user env DBUS_SESSION_BUS_ADDRESS="$bus_address" \
    /usr/libexec/quillet/print-to-pdf "$@")
}
last_notification() {
  tail -n1 "$record" | python3 -c 'import json,sys; n=json.load(sys.stdin); print(n["summary"]); print(n["body"])'
}
# Beside the file when its folder is writable (notes.pdf is taken: the next free name).
print_to_pdf "$work/notes.txt" 2>/dev/null
[ -s "$work/notes-1.pdf" ] || fail "no PDF beside the file"
[[ $(last_notification) == "Printed to PDF"*"$work/notes-1.pdf"* ]] ||
  fail "notification: $(last_notification)"
# A file in a folder the user cannot write: into the documents folder.
mkdir -p "$home/Papers"
chown "$user" "$home/Papers"
as_user mkdir -p "$home/.config"
printf 'XDG_DOCUMENTS_DIR="$HOME/Papers"\n' | as_user tee "$home/.config/user-dirs.dirs" >/dev/null
print_to_pdf /usr/share/common-licenses/GPL-3 2>/dev/null
[ -s "$home/Papers/GPL-3.pdf" ] || fail "no PDF in the documents folder"
[[ $(last_notification) == "Printed to PDF"*"$home/Papers/GPL-3.pdf"* ]] ||
  fail "notification: $(last_notification)"
# Without a documents folder: into the home folder.
rm "$home/.config/user-dirs.dirs"
rmdir "$home/Documents" 2>/dev/null || true
print_to_pdf /usr/share/common-licenses/GPL-3 2>/dev/null
[ -s "$home/GPL-3.pdf" ] || fail "no PDF in the home folder"
# A file that cannot be printed: the notification says why.
if print_to_pdf /usr/bin/true 2>/dev/null; then fail "a binary file printed"; fi
[[ $(last_notification) == "Not printed"*"/usr/bin/true"* ]] || fail "notification: $(last_notification)"
# Started from a launcher without a file.
if print_to_pdf 2>/dev/null; then fail "Print to PDF without a file succeeded"; fi
[[ $(last_notification) == "Print to PDF"*"No file"* ]] || fail "notification: $(last_notification)"
echo "notifications received: $(wc -l <"$record")"
last_notification
kill "$RECORDER_PID" "$bus_pid"

echo "== the print filter in a print server"
"$here/print_server_job.sh" "$work/cups" "$work/notes.txt"

echo "== purge"
apt-get purge -y -q quillet quillet-print
! dpkg -l quillet quillet-print 2>/dev/null | grep -q '^[ir][ic]' || fail "a package is still installed"
echo "installed test: passed"
