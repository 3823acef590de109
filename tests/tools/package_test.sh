#!/usr/bin/env bash
# package_test.sh BUILD_DIR SOURCE_DIR: makes the Debian package from the
# build tree and judges it as Debian's own tools do (lintian,
# desktop-file-validate, appstreamcli, each where it is installed), then
# unpacks it into a scratch root with dpkg -x and runs the installed programs
# there: the files a user gets, every program's --help, every manual page, a
# compilation of an installed example that matches its golden output
# program, and the web page when the build tree holds one (required when
# TARVEK_PACKAGE_WITH_WEB=1).
set -eu
build=$1 src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$build" && cpack -G DEB -B "$work/out" >/dev/null)
deb=$(ls "$work"/out/tarvek_*_amd64.deb)
failed=0
fail() { echo "$*"; failed=1; }

dpkg-deb --info "$deb" | grep -q 'Depends: .*libqt6widgets6' || fail "no dependency on the Qt 6 runtime"
if command -v lintian >/dev/null; then
  # --tag-display-limit 0: every hint, not the first few of each kind.
  hints=$(lintian --tag-display-limit 0 "$deb" 2>&1 | grep -v 'running with root privileges' || true)
  [ -z "$hints" ] || fail "lintian: $hints"
else
  echo "lintian is not installed: the package is not checked by it"
fi

root=$work/root
dpkg -x "$deb" "$root"
programs="tarvek tarvek-dump tarvek-run zindel zindel-dump zindel-run"
for f in usr/lib/tarvek/libtarvek_window.so \
         usr/share/applications/tarvek.desktop usr/share/applications/zindel.desktop \
         usr/share/icons/hicolor/scalable/apps/tarvek.svg usr/share/icons/hicolor/scalable/apps/zindel.svg \
         usr/share/doc/tarvek/copyright usr/share/doc/tarvek/changelog.gz \
         usr/share/tarvek/examples/Tarvek1.txt usr/share/tarvek/examples/Zindel.txt; do
  [ -e "$root/$f" ] || fail "missing: $f"
done
for p in $programs; do
  [ -x "$root/usr/bin/$p" ] || { fail "missing: usr/bin/$p"; continue; }
  "$root/usr/bin/$p" --help | grep -q "usage: $p" || fail "$p does not answer --help"
  page=$root/usr/share/man/man1/$p.1.gz
  [ -e "$page" ] || { fail "no manual page for $p"; continue; }
  # man -l reads the page as man would; groff's warnings go to standard error.
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >"$work/page.txt") || fail "man -l $p.1.gz fails"
  [ -z "$warnings" ] || fail "$p.1: $warnings"
  grep -q "^NAME" "$work/page.txt" || fail "$p.1 has no NAME section"
done
[ -z "$(find "$root/usr/share/man" -name '*.1')" ] || fail "an uncompressed manual page"

grep -qx 'Path=/usr/share/tarvek/examples' "$root/usr/share/applications/tarvek.desktop" || fail "tarvek.desktop does not start in the examples"
if command -v desktop-file-validate >/dev/null; then
  out=$(desktop-file-validate "$root"/usr/share/applications/*.desktop 2>&1) || true
  [ -z "$out" ] || fail "desktop-file-validate: $out"
fi
metainfo=$(ls "$root"/usr/share/metainfo/*.metainfo.xml 2>/dev/null | wc -l)
[ "$metainfo" = 2 ] || fail "expected a metainfo file per window, found $metainfo"
if command -v appstreamcli >/dev/null; then
  out=$(appstreamcli validate --pedantic --no-net "$root"/usr/share/metainfo/*.xml 2>&1) || fail "appstreamcli: $out"
  [ "$(echo "$out" | tail -n 1)" = "✔ Validation was successful." ] || fail "appstreamcli: $out"
fi

if [ -e "$build/web/index.html" ] || [ "${TARVEK_PACKAGE_WITH_WEB:-0}" = 1 ]; then
  for f in index.html favicon.svg app.js tarvek.js tarvek.wasm zindel.js zindel.wasm examples/Tarvek1.txt; do
    [ -e "$root/usr/share/tarvek/web/$f" ] || fail "the web page lacks $f"
  done
fi

"$root/usr/bin/tarvek" --version | grep -q '^tarvek ' || fail "no version"
(cd "$root/usr/share/tarvek/examples" && "$root/usr/bin/tarvek" Tarvek1.txt "-O$work/out.asm" "-E$work/out.err")
cmp "$work/out.asm" "$src/tests/golden/examples/Tarvek1.asm" || fail "the installed tarvek compiles otherwise"
# The installed tarvek finds its window: offscreen it opens and waits.
status=0
QT_QPA_PLATFORM=offscreen timeout 3 "$root/usr/bin/tarvek" >/dev/null 2>&1 || status=$?
[ "$status" = 124 ] || fail "the installed window did not open (status $status)"
if [ $failed = 0 ]; then echo "package: 1 passed, 0 failed"; else echo "package: 0 passed, 1 failed"; fi
exit $failed
