#!/usr/bin/env bash
# Installs what building, running and testing need on Debian 12 (through sudo when not root).
set -euo pipefail
packages=(
  cmake g++ make pkg-config clang-format git
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libgl-dev
  libsqlite3-dev libxlsxwriter-dev
  fonts-wqy-microhei
  python3-xlrd python3-openpyxl
  libgtest-dev libgmock-dev
  xvfb
  ser2net
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
