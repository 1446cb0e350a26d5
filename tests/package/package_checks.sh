#!/usr/bin/env bash
# Checks the packages scripts/package.sh built in OUT without installing them: what each one
# carries (and that quillet-print needs no Qt), lintian on the source and the binaries (no
# error, no warning; the info tags are shown), and hardening-check on every executable and
# module they install. Prints dpkg -c of each package.
#   package_checks.sh OUT
set -euo pipefail
export LC_ALL=C.UTF-8
out=$1

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

shopt -s nullglob
cli_debs=("$out"/quillet-print_*.deb)
app_debs=("$out"/quillet_*.deb)
dscs=("$out"/quillet_*.dsc)
((${#cli_debs[@]} == 1 && ${#app_debs[@]} == 1 && ${#dscs[@]} == 1)) ||
  fail "expected one quillet-print and one quillet package and one .dsc in $out"
cli_deb=${cli_debs[0]}
app_deb=${app_debs[0]}

tree=$(mktemp -d /tmp/quillet-deb.XXXXXX)
trap 'rm -rf "$tree"' EXIT
for deb in "$cli_deb" "$app_deb"; do
  echo "== dpkg -c $(basename "$deb")"
  dpkg -c "$deb"
  dpkg-deb -x "$deb" "$tree/$(dpkg-deb -f "$deb" Package)"
done

# Each file in the package it belongs to.
expect_files() {
  local package=$1 file
  shift
  for file in "$@"; do
    compgen -G "$tree/$package/$file" >/dev/null || fail "$file is not in $package"
  done
}
expect_files quillet-print usr/bin/quillet-print 'usr/lib/*/quillet/quillet-highlight.so' \
  usr/lib/cups/filter/quillet-texttopdf usr/share/cups/mime/quillet.convs \
  usr/share/man/man1/quillet-print.1.gz usr/share/bash-completion/completions/quillet-print \
  usr/share/doc/quillet-print/copyright usr/share/doc/quillet-print/changelog.gz
expect_files quillet usr/bin/quillet usr/share/man/man1/quillet.1.gz \
  usr/share/applications/quillet.desktop usr/share/icons/hicolor/scalable/apps/quillet.svg \
  usr/share/metainfo/org.example.quillet.metainfo.xml usr/libexec/quillet/print-to-pdf \
  usr/share/doc/quillet/copyright usr/share/kio/servicemenus/quillet.desktop \
  usr/share/nemo/actions/quillet-print.nemo_action \
  usr/share/nemo/actions/quillet-print-to-pdf.nemo_action
for size in 16 32 48 64 128; do
  icon=$tree/quillet/usr/share/icons/hicolor/${size}x${size}/apps/quillet.png
  [ -f "$icon" ] || fail "no ${size}x$size icon"
  # A PNG's width and height are the big-endian words at bytes 16 and 20.
  read -r width height < <(od -An -tu1 -j16 -N8 "$icon" | awk '{print $3*256+$4, $7*256+$8}')
  [[ "$width $height" == "$size $size" ]] || fail "the ${size}x$size icon is ${width}x$height"
done
for file in usr/bin/quillet usr/share/applications/quillet.desktop; do
  [ ! -e "$tree/quillet-print/$file" ] || fail "$file is in quillet-print"
done

# The command line and the filter without Qt: not in the dependencies, not in what they load.
cli_depends=$(dpkg-deb -f "$cli_deb" Depends)
[[ $cli_depends != *qt* && $cli_depends != *Qt* ]] || fail "quillet-print depends on Qt: $cli_depends"
for needed in libharfbuzz0b libsource-highlight fonts-dejavu-core fonts-urw-base35; do
  [[ $cli_depends == *"$needed"* ]] || fail "quillet-print's Depends lacks $needed: $cli_depends"
done
for file in "$tree"/quillet-print/usr/bin/quillet-print "$tree"/quillet-print/usr/lib/cups/filter/* \
  "$tree"/quillet-print/usr/lib/*/quillet/*.so; do
  ! readelf -d "$file" | grep -qi 'NEEDED.*libQt' || fail "$file loads Qt"
done
app_depends=$(dpkg-deb -f "$app_deb" Depends)
version=$(dpkg-deb -f "$app_deb" Version)
[[ $app_depends == *"quillet-print (= $version)"* && $app_depends == *libqt6widgets6* ]] ||
  fail "quillet's Depends: $app_depends"
desktop-file-validate "$tree/quillet/usr/share/applications/quillet.desktop"
appstreamcli validate --no-net "$tree/quillet/usr/share/metainfo/org.example.quillet.metainfo.xml"
# Every "Print to PDF" runs the helper the package carries; no entry claims a type for the
# dialog itself (the file managers' context menus may).
for entry in usr/share/applications/quillet.desktop usr/share/kio/servicemenus/quillet.desktop \
  usr/share/nemo/actions/quillet-print-to-pdf.nemo_action; do
  grep -qE '^Exec=/usr/libexec/quillet/print-to-pdf %[fF]$' "$tree/quillet/$entry" ||
    fail "$entry names another helper"
done
! grep -q '^MimeType=' "$tree/quillet/usr/share/applications/quillet.desktop" ||
  fail "the dialog's entry claims a type"

echo "== lintian (source and binaries; info tags shown)"
changes=("$out"/quillet_*_*.changes)
lintian --fail-on error,warning --display-info "${dscs[0]}" "${changes[@]}"

# Control-flow protection is not asked for: the C library's start files on this release carry
# no IBT/SHSTK note, so the linker marks no program with it (the system's own cupsd neither).
echo "== hardening-check (every check but control-flow protection)"
for file in "$tree"/quillet-print/usr/bin/* "$tree"/quillet/usr/bin/* \
  "$tree"/quillet-print/usr/lib/cups/filter/* "$tree"/quillet-print/usr/lib/*/quillet/*.so; do
  hardening-check --nocfprotection "$file"
done
echo "package checks: $(basename "$cli_deb") and $(basename "$app_deb") pass"
