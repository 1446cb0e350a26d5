#!/usr/bin/env bash
# Installs every Debian package that building, testing and running Quillet/2 needs.
# Safe to run more than once.
set -euo pipefail

packages=(
  build-essential cmake pkg-config ninja-build git
  clang libclang-rt-14-dev clang-format
  googletest libgtest-dev libgmock-dev
  libcairo2-dev libfreetype-dev libfontconfig-dev zlib1g-dev
  libuchardet-dev libunibreak-dev gettext
  libharfbuzz-dev libfribidi-dev libharfbuzz-bin libdeflate-dev
  libsource-highlight-dev libpcre2-dev
  libcups2-dev cups cups-client cups-filters cups-daemon
  fonts-urw-base35 fonts-dejavu-core
  poppler-utils qpdf python3-pikepdf locales
  fonts-noto-core fonts-noto-cjk fonts-noto-color-emoji
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev libgl-dev
  qt6-l10n-tools qt6-tools-dev qt6-tools-dev-tools qt6-translations-l10n
  xvfb xauth x11-apps imagemagick
  man-db python3
  desktop-file-utils librsvg2-bin dpkg-dev lintian
  debhelper devscripts appstream xdg-utils xdg-user-dirs libglib2.0-bin dbus-daemon python3-gi
)

missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done

if ((${#missing[@]})); then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO=sudo
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
echo "install: all packages present"
