#!/usr/bin/env bash
# Unpacks the Debian package that cpack left in the build folder given as $1 and runs the
# programs from the unpacked tree: the package must carry everything a print needs.
# Exits 77 (skipped) when that folder holds no package.
set -euo pipefail

build_dir=$1
shopt -s nullglob
packages=("$build_dir"/quillet_*.deb)
if ((${#packages[@]} == 0)); then
  echo "no package in $build_dir (scripts/package.sh builds one): skipped"
  exit 77
fi
package=${packages[0]}

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

root=$(mktemp -d /tmp/quillet-package.XXXXXX)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$package" "$root/tree"

for file in usr/bin/quillet usr/bin/quillet-print \
  usr/share/man/man1/quillet.1.gz usr/share/man/man1/quillet-print.1.gz \
  usr/share/applications/quillet.desktop \
  usr/share/icons/hicolor/scalable/apps/quillet.svg \
  usr/share/doc/quillet/copyright usr/share/doc/quillet/changelog.gz \
  usr/lib/cups/filter/quillet-texttopdf usr/share/cups/mime/quillet.convs \
  usr/share/bash-completion/completions/quillet-print; do
  [ -f "$root/tree/$file" ] || fail "$file is not in the package"
done
for size in 16 32 48 64 128; do
  icon=usr/share/icons/hicolor/${size}x${size}/apps/quillet.png
  [ -f "$root/tree/$icon" ] || fail "$icon is not in the package"
  # A PNG's width and height are the big-endian words at bytes 16 and 20.
  read -r width height < <(od -An -tu1 -j16 -N8 "$root/tree/$icon" |
    awk '{print $3*256+$4, $7*256+$8}')
  [[ "$width $height" == "$size $size" ]] || fail "$icon is ${width}x$height"
done

modules=("$root"/tree/usr/lib/quillet/quillet-highlight.so "$root"/tree/usr/lib/*/quillet/quillet-highlight.so)
[ -f "${modules[0]:-}" ] || fail "the highlighting module is not in the package"

depends=$(dpkg-deb -f "$package" Depends)
for needed in fonts-dejavu-core fonts-urw-base35 libcairo2 libcups2 libqt6widgets6 \
  libsource-highlight; do
  [[ $depends == *"$needed"* ]] || fail "Depends lacks $needed: $depends"
done

version=$(dpkg-deb -f "$package" Version)
printed_version=$("$root/tree/usr/bin/quillet-print" --version)
[[ $printed_version == *"$version"* ]] ||
  fail "--version says '$printed_version', the package is $version"

# A print from the unpacked tree, in a folder of its own so no profile is found.
mkdir "$root/work"
cd "$root/work"
printf 'packaged line one\npackaged line two\n' >notes.txt
HOME="$root/work" "$root/tree/usr/bin/quillet-print" -d PDF -o notes.pdf notes.txt
[ -s notes.pdf ] || fail "no PDF written"
text=$(pdftotext notes.pdf -)
[[ $text == *"packaged line two"* ]] || fail "the PDF does not read back: $text"
# Highlighting comes from the module the program finds beside its installed folder.
printf '/* packaged comment */\nint packaged(void);\n' >code.c
HOME="$root/work" "$root/tree/usr/bin/quillet-print" -d PDF --highlight auto -o code.pdf code.c \
  2>highlight.log || fail "the highlighted print failed: $(cat highlight.log)"
! grep -q "not available" highlight.log || fail "no highlighting: $(cat highlight.log)"
[[ $(pdftotext code.pdf -) == *"packaged comment"* ]] || fail "the highlighted PDF does not read back"
# The filter from the unpacked tree, as the print server runs it: PDF on standard output.
"$root/tree/usr/lib/cups/filter/quillet-texttopdf" 1 user "Filter check" 1 "" notes.txt \
  >filtered.pdf 2>filter.log || fail "the filter failed: $(cat filter.log)"
text=$(pdftotext filtered.pdf -)
[[ $text == *"Filter check"* && $text == *"packaged line one"* ]] ||
  fail "the filter's PDF does not read back: $text"
echo "package $package: unpacked, --version $printed_version, PDF printed"
