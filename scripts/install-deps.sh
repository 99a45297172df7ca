#!/usr/bin/env bash
# Installs every Debian package the build, the demo and the tests need. Safe to run again.
set -euo pipefail
PACKAGES=(
  # libsuil-0-0 holds the wrapper that embeds an X11 editor in jalv.gtk3's window.
  build-essential clang cmake ninja-build ccache pkg-config python3
  libgtest-dev libgmock-dev libbenchmark-dev
  libsndfile1-dev libcli11-dev libfmt-dev libutfcpp-dev
  libboost-locale-dev gettext locales
  libagg-dev libpixman-1-dev libpng-dev libwebp-dev libcairo2-dev
  libfreetype-dev libharfbuzz-dev libfontconfig-dev python3-fonttools fonts-open-sans fonts-liberation
  lv2-dev lilv-utils jalv liblilv-dev jackd2 libjack-jackd2-dev libsuil-0-0
  sox
  libclang-rt-14-dev
  libxcb1-dev libxcb-shm0-dev libxcb-xfixes0-dev libxcb-render0-dev libxcb-randr0-dev libxcb-xkb-dev
  libxcb-cursor-dev libxcb-icccm4-dev libxcb-composite0-dev libxcb-shape0-dev libxcb-xinput-dev libxkbcommon-x11-dev xvfb xinput xdotool x11-apps x11-xserver-utils x11-utils netpbm imagemagick
)
missing=()
for package in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if ((${#missing[@]})); then
  SUDO=""
  [[ $(id -u) -eq 0 ]] || SUDO="sudo"
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
