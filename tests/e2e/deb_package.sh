#!/bin/sh
# The Debian packages on this machine: make package, dpkg -i without dependency errors, the
# installed programs and data-file type, then dpkg -r leaving none of the packages' files behind.
# Changes the system (as root, or through sudo); CI runs it after make test.
# Usage: tests/e2e/deb_package.sh [BUILD]   (BUILD as for make, default build)
set -eu
cd "$(dirname "$0")/../.."
build=${1:-build}
sudo=""
[ "$(id -u)" = 0 ] || sudo=sudo
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

make package BUILD="$build" >"$build/package.log" 2>&1 || {
    cat "$build/package.log"
    fail "make package"
}
cpack_value() { sed -n "s/^set($1 \"\(.*\)\")\$/\1/p" "$build/CPackConfig.cmake"; }
version=$(cpack_value CPACK_PACKAGE_VERSION)
name=$(cpack_value CPACK_DEBIAN_JENTRIX_PACKAGE_NAME)
arch=$(dpkg --print-architecture)
debs="$build/${name}_${version}_$arch.deb"
[ -f "$build/kinterel_${version}_$arch.deb" ] && debs="$debs $build/kinterel_${version}_$arch.deb"
packages=""
for deb in $debs; do
    [ -f "$deb" ] || fail "no $deb"
    packages="$packages $(dpkg-deb -f "$deb" Package)"
done
for p in $packages; do
    if dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed'; then
        fail "$p is installed already; remove it first (dpkg -r $p)"
    fi
done

work=$(mktemp -d)
removed=no
cleanup() {
    [ "$removed" = yes ] || $sudo dpkg --purge $packages >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT

# lintian: an error fails the test, warnings are shown.
lintian --tag-display-limit 0 $debs >"$work/lintian.log" 2>&1 || true
grep -E '^[EW]:' "$work/lintian.log" || true
! grep -q '^E:' "$work/lintian.log" || fail "lintian reports errors"
dpkg-deb -f "$build/${name}_${version}_$arch.deb" Depends | grep -q fonts-liberation2 ||
    fail "no dependency on fonts-liberation2"

# dpkg -i alone, so that a missing dependency is an error rather than something apt would fetch.
$sudo dpkg -i $debs >"$work/install.log" 2>&1 || {
    cat "$work/install.log"
    fail "dpkg -i"
}
for p in $packages; do
    dpkg-query -W -f='${Status}' "$p" | grep -q 'install ok installed' || fail "$p is not installed"
    dpkg -L "$p" >>"$work/files"
done

for module in Link Charts Database Print Xlsx; do
    grep -q "/jentrix/libJentrix$module\\.so\$" "$work/files" || fail "the package holds no libJentrix$module.so"
done
[ "$(/usr/bin/jentrix-cli --version)" = "$("$build/src/cli/jentrix-cli" --version)" ] ||
    fail "installed jentrix-cli --version: $(/usr/bin/jentrix-cli --version)"
cp tests/data/sample.cd8 "$work/"
# shared-mime-info's trigger has updated the system database during dpkg -i.
type=$(XDG_DATA_HOME="$work/none" xdg-mime query filetype "$work/sample.cd8")
[ "$type" = application/x-jentrix-cd8 ] || fail "xdg-mime query filetype: $type"
echo "installed:$packages; sample.cd8 is $type"

$sudo dpkg -r $packages >"$work/remove.log" 2>&1 || {
    cat "$work/remove.log"
    fail "dpkg -r"
}
removed=yes
for p in $packages; do
    ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || fail "$p is still installed"
done
left=$(while read -r f; do if [ -f "$f" ] || [ -L "$f" ]; then echo "$f"; fi; done <"$work/files")
[ -z "$left" ] || fail "left behind: $left"
type=$(XDG_DATA_HOME="$work/none" xdg-mime query filetype "$work/sample.cd8")
[ "$type" != application/x-jentrix-cd8 ] || fail "the type is still declared after dpkg -r"
echo "removed:$packages; sample.cd8 is $type"
# The library package's ldconfig postrm keeps a "config-files" record until purged.
$sudo dpkg --purge $packages >/dev/null 2>&1
