#!/usr/bin/env bash
# check-package.sh BUILD_DIR: builds the .deb, checks what it holds and plays level 1 with
# the unpacked program, which must find its resources in its own share folder.
set -euo pipefail
build="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; exit 1; }
deb="$(ls "$work"/out/spire-siege_*.deb)"
dpkg-deb -x "$deb" "$work/root"
info="$(dpkg-deb -f "$deb" Package Version Depends Section)"
echo "$info"
fail() { echo "package: $*" >&2; exit 1; }
grep -q '^Package: spire-siege$' <<<"$info" || fail "package name"
grep -q 'fonts-dejavu-core' <<<"$info" || fail "no dependency on the DejaVu fonts"
grep -q 'libsdl2' <<<"$info" || fail "no library dependencies (dpkg-shlibdeps)"
for f in usr/bin/spire-siege usr/share/spire-siege/text/Level_Config.json usr/share/spire-siege/settings/orq.json \
         usr/share/applications/spire-siege.desktop usr/share/icons/hicolor/256x256/apps/spire-siege.png \
         usr/share/man/man6/spire-siege.6.gz; do
  [ -s "$work/root/$f" ] || fail "missing $f"
done
# Nothing of the SDK or the tools rides along.
if dpkg-deb -c "$deb" | grep -E 'include/|orq-server|spire-levels|\.a$'; then fail "files of other components"; fi
zcat "$work/root/usr/share/man/man6/spire-siege.6.gz" | grep -q '^\.B \\-\\-headless' || fail "man page lacks the options"

# The installed program, with no hint where its resources are.
unset SPIRE_RESOURCES_DIR
out="$(cd "$work" && "$work/root/usr/bin/spire-siege" --headless --data-dir "$work/data" --level 1 --autoplay --seconds 60)"
echo "$out"
grep -q '"result":"won"' <<<"$out" || fail "the installed game did not win level 1"
echo "package: ok ($(du -h "$deb" | cut -f1) $deb)"
