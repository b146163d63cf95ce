#!/usr/bin/env bash
# Installs the built package the way a school's technician would (apt-get, so that its
# dependencies are really resolved), starts the installed program once on a private X server,
# checks that its manual page and launcher entry lie where they belong, and purges it again.
#
#     installed_package.sh PACKAGE.deb
#
# It changes the machine, so it runs only under CI (a throwaway machine, as root) and only where
# no numbrook package is installed; elsewhere it says why it did not run and succeeds. Whatever
# happens after the install began, the package is purged before the script ends.
set -u
deb=$1
here=$(cd "$(dirname "$0")" && pwd)

if [ -z "${CI:-}" ]; then
    echo "SKIP: installing a package changes the machine; this runs only under CI"
    exit 0
fi
if [ "$(id -u)" -ne 0 ]; then
    echo "FAIL: under CI this must run as root, to install the package"
    exit 1
fi
if [ ! -f "$deb" ]; then
    echo "FAIL: no package at $deb"
    exit 1
fi
installed_state() {
    dpkg-query -W -f='${db:Status-Status}' numbrook 2>/dev/null || echo not-installed
}
if [ "$(installed_state)" != not-installed ]; then
    echo "FAIL: a numbrook package is on this machine already ($(installed_state)); it is left alone"
    exit 1
fi

export DEBIAN_FRONTEND=noninteractive
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# Also after a failed or interrupted install: a half-installed package is purged the same way.
purge() {
    [ "$(installed_state)" = not-installed ] && return 0
    apt-get purge -y -q numbrook >"$work/purge.log" 2>&1 || dpkg --purge numbrook >>"$work/purge.log" 2>&1
    if [ "$(installed_state)" != not-installed ]; then
        cat "$work/purge.log"
        echo "FAIL: the package could not be purged again"
        return 1
    fi
}
work=$(mktemp -d)
cleanup() {
    local status=$?
    purge || status=1
    rm -rf "$work"
    exit $status
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# apt-get wants a path, not a bare name, to take a file for a package.
case "$deb" in /* | ./* | ../*) ;; *) deb="./$deb" ;; esac
if ! apt-get install -y -q "$deb" >"$work/install.log" 2>&1; then
    cat "$work/install.log"
    echo "FAIL: apt-get could not install $deb"
    exit 1
fi
echo "installed: $(dpkg-query -W -f='${Package} ${Version} ${Status}' numbrook)"

program=/usr/games/numbrook
manual=/usr/share/man/man6/numbrook.6.gz
launcher=/usr/share/applications/com.ostrelsoftware.Numbrook.desktop

# The launcher's Exec=numbrook must find this copy on the search path Debian gives its users.
user_path=$(sed -n 's/^ENV_PATH[[:space:]]*PATH=//p' /etc/login.defs 2>/dev/null)
: "${user_path:=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games}"
found=$(PATH=$user_path command -v numbrook)
[ "$found" = "$program" ] || fail "numbrook on the users' path ($user_path) is '${found}', not $program"
[ -x "$program" ] || fail "no program at $program"

dpkg -L numbrook | grep -qx "$manual" || fail "the package has no manual page $manual"
if [ -s "$manual" ]; then
    zcat "$manual" | grep -q '^\.TH NUMBROOK 6 ' || fail "$manual is not the section 6 page of numbrook"
elif grep -qs '^path-exclude=/usr/share/man' /etc/dpkg/dpkg.cfg /etc/dpkg/dpkg.cfg.d/*; then
    echo "note: this machine's dpkg leaves manual pages out (path-exclude), so $manual was not unpacked"
else
    fail "$manual was not installed"
fi

if [ -s "$launcher" ]; then
    grep -qx 'Exec=numbrook' "$launcher" || fail "the launcher does not start numbrook"
    desktop-file-validate "$launcher" >"$work/desktop.log" 2>&1 && [ ! -s "$work/desktop.log" ] ||
        { cat "$work/desktop.log"; fail "desktop-file-validate rejects the installed launcher"; }
else
    fail "no launcher entry at $launcher"
fi

for file in /usr/share/metainfo/com.ostrelsoftware.Numbrook.metainfo.xml \
    /usr/share/icons/hicolor/scalable/apps/com.ostrelsoftware.Numbrook.svg \
    /usr/share/icons/hicolor/48x48/apps/com.ostrelsoftware.Numbrook.png \
    /usr/share/doc/numbrook/copyright; do
    [ -s "$file" ] || fail "not installed: $file"
done

# The installed copy, started as root: it must open its window and leave nothing in the folder
# it was installed to.
before=$(ls -A /usr/games)
"$here/../shell/window_on_x_server.sh" "$program" "$launcher" ||
    fail "the installed program showed no window of the launcher's class"
[ "$(ls -A /usr/games)" = "$before" ] || fail "starting the program changed /usr/games"

# A first session of the installed copy: with no settings anywhere the defaults go to the
# user's configuration folder; with a class-wide default the session uses it and writes nothing.
session() {
    mkdir -p "$1"
    "$here/../../scripts/with-xvfb.sh" --wm openbox "$here/installed_settings.sh" "$program" "$@"
}
saved=$(session "$work/pupil")
[ "$saved" = '1,9,50\r$' ] || fail "with no settings anywhere, the first session left '$saved' as the user's file"
mkdir -p "$work/school/Numbrook"
printf '2,5,3\r\n' >"$work/school/Numbrook/ini"
saved=$(session "$work/pupil-of-the-class" "$work/school")
[ "$saved" = none ] || fail "with a class-wide default, the first session left '$saved' as the user's file"
[ "$(sed -n l "$work/school/Numbrook/ini")" = '2,5,3\r$' ] || fail "the class-wide default was changed"
if [ "$(ls -A /usr/games)" != "$before" ]; then
    fail "a session changed /usr/games"
    # The purge removes only the package's own files.
    [ -n "$(echo "$before" | grep -x ini)" ] || rm -f /usr/games/ini
fi

purge || failures=$((failures + 1))
[ ! -e "$program" ] || fail "$program is still there after the purge"
[ ! -e "$launcher" ] || fail "$launcher is still there after the purge"

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) of the installed package failed"
    exit 1
fi
echo "the package installed, started and was purged again"
