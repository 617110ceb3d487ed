#!/usr/bin/env bash
# Makes the Debian package from this build tree, unpacks it with dpkg -x into a folder of its
# own and checks what a fresh machine would get: the layout, the control fields, the desktop
# entry and metainfo (by their validators), the program's --version from the unpacked tree,
# and lintian's verdict.
# Usage: check-package.sh <build dir> <version> [--no-lintian]
set -euo pipefail
build="$1" version="$2" lintian="${3:-}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" > "$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack"; }
debs=("$work"/out/serialterm_"$version"_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "no serialterm_${version}_*.deb in $(ls "$work/out")"
deb="${debs[0]}"
root="$work/root"
dpkg -x "$deb" "$root"

id=io.github.serialterm.SerialTerm
expected=(
  usr/bin/serialterm
  usr/share/applications/$id.desktop
  usr/share/metainfo/$id.metainfo.xml
  usr/share/icons/hicolor/scalable/apps/$id.svg
  usr/share/serialterm/help/index.html
  usr/share/man/man1/serialterm.1.gz
  usr/share/doc/serialterm/copyright
  usr/share/doc/serialterm/changelog.gz
)
for size in 16 24 32 48 64 128 256; do
  expected+=("usr/share/icons/hicolor/${size}x${size}/apps/$id.png")
done
for path in "${expected[@]}"; do
  [ -f "$root/$path" ] || fail "missing /$path"
done
[ -x "$root/usr/bin/serialterm" ] || fail "/usr/bin/serialterm is not executable"
# Nothing outside /usr, and no settings or log shipped beside the program.
stray="$(cd "$root" && find . -mindepth 1 -maxdepth 1 ! -name usr)"
[ -z "$stray" ] || fail "outside /usr: $stray"
[ "$(ls "$root/usr/bin")" = "serialterm" ] || fail "/usr/bin holds $(ls "$root/usr/bin")"
for size in 16 256; do
  file "$root/usr/share/icons/hicolor/${size}x${size}/apps/$id.png" | grep -q "$size x $size" ||
    fail "the ${size}x${size} icon is not ${size} x ${size}"
done

# Control fields: the name and version, Depends from dpkg-shlibdeps (Qt's libraries with their
# versions) plus the plugins the program loads at run time.
[ "$(dpkg-deb --field "$deb" Package)" = serialterm ] || fail "Package"
[ "$(dpkg-deb --field "$deb" Version)" = "$version" ] || fail "Version"
depends="$(dpkg-deb --field "$deb" Depends)"
for needed in 'libqt6widgets6 (>=' 'libqt6sql6 (>=' 'libc6 (>=' libqt6sql6-sqlite qt6-qpa-plugins; do
  [[ "$depends" == *"$needed"* ]] || fail "Depends lacks '$needed': $depends"
done

# The files the desktop reads pass their own validators, and the newest release the metainfo
# announces is this version.
desktop-file-validate "$root/usr/share/applications/$id.desktop"
appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml"
grep -q "<release version=\"$version\"" "$root/usr/share/metainfo/$id.metainfo.xml" ||
  fail "the metainfo has no release $version"
zcat "$root/usr/share/doc/serialterm/changelog.gz" | head -1 | grep -q "^serialterm ($version)" ||
  fail "the changelog does not start with $version"

# The unpacked program runs, without a display, for --version, and refuses a bad option.
out="$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/usr/bin/serialterm" --version)"
[ "$out" = "serialterm $version" ] || fail "--version printed '$out'"
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/usr/bin/serialterm" --lang fr 2> "$work/err" || status=$?
[ "$status" -eq 2 ] || fail "--lang fr exited $status"
grep -q fr "$work/err" || fail "--lang fr said: $(cat "$work/err")"

# Started from the unpacked /usr (a folder root may write, as in CI), the program puts its log in
# the user's data folder and nothing beside itself.
home="$work/home"
mkdir -p "$home"
status=0
env -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME="$home" XDG_RUNTIME_DIR="$work" QT_QPA_PLATFORM=offscreen \
  timeout -s TERM 3 "$root/usr/bin/serialterm" > "$work/run.log" 2>&1 || status=$?
[ "$status" -eq 124 ] || { cat "$work/run.log" >&2; fail "the program ended by itself (status $status)"; }
[ -f "$home/.local/share/serialterm/vorsoc.dll" ] || fail "no log in the user's data folder"
[ "$(ls "$root/usr/bin")" = "serialterm" ] || fail "the program wrote beside itself: $(ls "$root/usr/bin")"

if [ "$lintian" != "--no-lintian" ]; then
  lintian --fail-on error "$deb" || fail "lintian found errors"
fi
echo "package $(basename "$deb") checked"
