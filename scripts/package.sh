#!/usr/bin/env bash
# Builds the Debian package in Release: build/package/serialterm_<version>_<arch>.deb, then runs
# lintian on it. Install it with: sudo apt-get install ./build/package/serialterm_*.deb
# Extra arguments go to CMake, e.g. -DSERIALTERM_WEBSITE_URL=https://... (see README).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
dir=build/package
# Debian's hardening flags (stack protector, fortified functions, read-only relocations).
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CPPFLAGS="$(dpkg-buildflags --get CPPFLAGS)"
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $CPPFLAGS"
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
export CXXFLAGS LDFLAGS
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF "$@"
cmake --build "$dir" --parallel "$(nproc)"
rm -f "$dir"/serialterm_*.deb
(cd "$dir" && cpack -G DEB)
deb="$(ls "$dir"/serialterm_*.deb)"
echo "Package: $deb"
dpkg-deb --field "$deb" Package Version Architecture Depends Recommends
# Errors fail the script; warnings and notes are shown.
lintian --fail-on error --display-info "$deb"
