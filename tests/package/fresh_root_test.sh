#!/usr/bin/env bash
# Installs the packages in OUT into a root of their own and tests them there
# (tests/package/installed_test.sh), then lists what the purge left behind. The root is this
# machine's root under an overlay whose changes go to a tmpfs, in mount and PID namespaces
# of its own: the install, its maintainer scripts and triggers, the print server and the
# purge change nothing outside it, and the overlay's upper layer is exactly what they
# changed. Service starts are refused in the root (policy-rc.d), so no print server of the
# machine is reloaded. Root only; exits 77 (skipped) otherwise.
#   fresh_root_test.sh OUT
set -euo pipefail
export LC_ALL=C.UTF-8

if [ "${1:-}" != --inside ]; then
  [ "$(id -u)" -eq 0 ] || { echo "needs root for a root of its own: skipped"; exit 77; }
  out=$(realpath "$1")
  base=$(mktemp -d /tmp/quillet-root.XXXXXX)
  status=0
  unshare --mount --pid --fork --propagation private -- \
    bash "$(realpath "$0")" --inside "$base" "$out" || status=$?
  rmdir "$base"
  exit "$status"
fi

base=$2
out=$3
here=$(dirname "$(realpath "$0")")

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

mount -t tmpfs -o size=4g,mode=0755 quillet-layer "$base"
mkdir "$base"/{upper,work,root}
mount -t overlay overlay -o "lowerdir=/,upperdir=$base/upper,workdir=$base/work" "$base/root"
root=$base/root
mount -t proc proc "$root/proc"
mount --rbind /dev "$root/dev"
mount --rbind /sys "$root/sys"
mount -t tmpfs -o mode=1777 tmp "$root/tmp"
mount -t tmpfs -o mode=0755 run "$root/run"
mkdir "$root/tmp/debs" "$root/tmp/tests"
cp "$out"/quillet-print_*.deb "$out"/quillet_*.deb "$root/tmp/debs/"
cp "$here"/installed_test.sh "$here"/print_server_job.sh "$here"/notification_recorder.py \
  "$root/tmp/tests/"
policy=$root/usr/sbin/policy-rc.d
printf '#!/bin/sh\n# No services start or reload in the test root.\nexit 101\n' >"$policy"
chmod 0755 "$policy"

chroot "$root" /tmp/tests/installed_test.sh /tmp/debs
# The machine's own policy back, if it has one (a copy with the same content is no change).
if [ -e /usr/sbin/policy-rc.d ]; then cp -p /usr/sbin/policy-rc.d "$policy"; else rm "$policy"; fi

# What the install and purge changed: every path of the upper layer, less the package
# manager's own records and logs, the folders the overlay copies up, and files rewritten
# with the content they had.
echo "== what the purge left (changes against this machine outside /tmp and /run)"
left=()
while IFS= read -r -d '' path; do
  path=${path#./}
  lower=/$path
  upper=$base/upper/$path
  if [ -c "$upper" ] && [ "$(stat -c %t%T "$upper")" = 00 ]; then
    left+=("removed: /$path")
  elif [ -d "$upper" ] && [ ! -L "$upper" ]; then
    [ -d "$lower" ] || left+=("new folder: /$path")
  elif [ -e "$lower" ] || [ -L "$lower" ]; then
    cmp -s "$upper" "$lower" || left+=("changed: /$path")
  else
    left+=("new: /$path")
  fi
done < <(cd "$base/upper" && find . -mindepth 1 \( -path ./var/lib/dpkg -o -path ./var/log \
  -o -path ./var/cache/apt -o -path ./var/cache/debconf -o -path ./var/lib/apt \
  -o -path ./var/cache/ldconfig \) -prune -o -print0)
if ((${#left[@]})); then
  printf '  %s\n' "${left[@]}"
else
  echo "  nothing"
fi
ours=$(printf '%s\n' "${left[@]}" | grep -i quillet || true)
[ -z "$ours" ] || fail "files of the packages are left: $ours"
echo "fresh root: installed, printed, purged"
