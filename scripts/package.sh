#!/usr/bin/env bash
# Builds the Debian package numbrook_<version>_<architecture>.deb from the working tree, with
# dpkg-buildpackage and debian/, and checks it with lintian.
#
#     scripts/package.sh [-j JOBS] [--output DIR]
#
# The package is written to DIR (the current folder when none is given). The build runs in a
# copy of the tree under build-package/, since dpkg-buildpackage writes beside the tree it
# builds; the repository itself is left as it was.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

jobs=$(nproc)
output=$PWD
while [ $# -gt 0 ]; do
    case "$1" in
        -j) jobs=$2; shift 2 ;;
        --output) output=$2; shift 2 ;;
        *) echo "usage: $0 [-j JOBS] [--output DIR]" >&2; exit 64 ;;
    esac
done
mkdir -p "$output"
output=$(cd "$output" && pwd)

# The package's version is the project's; the changelog must name it, or the package would
# carry another.
version=$(sed -n 's/^project(Numbrook VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
logged=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)
if [ -z "$version" ] || [ "$version" != "$logged" ]; then
    echo "package.sh: debian/changelog is at version '$logged', the project at '$version'" >&2
    exit 1
fi
arch=$(dpkg-architecture -qDEB_HOST_ARCH)
deb=numbrook_${version}_${arch}.deb

work="$root/build-package/work"
tree="$work/numbrook-$version"
rm -rf "$work"
mkdir -p "$tree"
# Tracked and new files alike, as they stand, but no build folder.
if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    (cd "$root" && git ls-files -z --cached --others --exclude-standard |
        xargs -0 tar -cf - --) | tar -xf - -C "$tree"
else
    tar -C "$root" --exclude='./build*' --exclude=./.git -cf - . | tar -xf - -C "$tree"
fi

(
    cd "$tree"
    # Neither the test suite nor a debug-symbol package: the suite runs in build/, and the
    # program's symbols stay in the build folder.
    DEB_BUILD_OPTIONS="nocheck noautodbgsym parallel=$jobs" \
        dpkg-buildpackage --build=binary --no-sign
) >"$work/build.log" 2>&1 || {
    tail -n 60 "$work/build.log" >&2
    echo "package.sh: dpkg-buildpackage failed; the whole log is in $work/build.log" >&2
    exit 1
}

mv "$work/$deb" "$output/$deb"
echo "built $output/$deb"

# Errors fail the build; warnings and lesser remarks are shown. Lintian exits non-zero for
# errors, and for failing itself.
lintian_status=0
lintian --info --display-info "$output/$deb" >"$work/lintian.log" 2>&1 || lintian_status=$?
grep -v '^running with root privileges' "$work/lintian.log" || true
if grep -q '^E: ' "$work/lintian.log"; then
    echo "package.sh: lintian reports errors" >&2
    exit 1
fi
if [ "$lintian_status" -ne 0 ]; then
    echo "package.sh: lintian failed (exit status $lintian_status)" >&2
    exit 1
fi
echo "lintian: no errors, $(grep -c "^W: " "$work/lintian.log" || true) warning(s)"
