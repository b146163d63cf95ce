#!/bin/bash
# with-account-home.sh MODE COMMAND [ARG...]
#
# Runs COMMAND with HOME unset and with a password database of its own, read through
# nss_wrapper, in which the home of the user running it is chosen by MODE:
#   folder  a fresh temporary folder
#   root    the root of the file system, /
#   none    the user has no entry at all
# so that code that falls back from HOME to the password database can be tried without
# touching the real home. The XDG base folders are unset with HOME, as on a bare session.
#
# COMMAND sees:
#   NUMBROOK_TEST_ACCOUNT_MODE  the MODE
#   NUMBROOK_TEST_ACCOUNT_HOME  the home in the database (empty for none)
#   LD_PRELOAD, NSS_WRAPPER_PASSWD, NSS_WRAPPER_GROUP  nss_wrapper and its files
#
# When nss_wrapper is not installed, COMMAND runs anyway with NUMBROOK_TEST_ACCOUNT_UNAVAILABLE
# saying why, so that tests needing it skip with that reason (or fail under CI).
# Returns COMMAND's exit code.

set -u

if [ $# -lt 2 ]; then
    echo "usage: $0 folder|root|none COMMAND [ARG...]" >&2
    exit 2
fi
mode=$1
shift
case "$mode" in
folder | root | none) ;;
*)
    echo "with-account-home: unknown mode $mode" >&2
    exit 2
    ;;
esac

find_library() {
    local candidate
    for candidate in /usr/lib/*/libnss_wrapper.so /usr/lib/libnss_wrapper.so \
        /usr/lib64/libnss_wrapper.so; do
        if [ -e "$candidate" ]; then
            echo "$candidate"
            return 0
        fi
    done
    return 1
}

unset HOME XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_STATE_HOME
unset NUMBROOK_TEST_ACCOUNT_UNAVAILABLE

library=$(find_library) || {
    export NUMBROOK_TEST_ACCOUNT_UNAVAILABLE="nss_wrapper is not installed (libnss-wrapper)"
    echo "with-account-home: $NUMBROOK_TEST_ACCOUNT_UNAVAILABLE" >&2
    exec "$@"
}

dir=$(mktemp -d /tmp/numbrook-account.XXXXXX) || exit 1
trap 'rm -rf "$dir"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

uid=$(id -u)
gid=$(id -g)
user=$(id -un 2>/dev/null || echo numbrook)
group=$(id -gn 2>/dev/null || echo numbrook)
case "$mode" in
folder)
    home="$dir/home"
    mkdir "$home"
    ;;
root) home=/ ;;
none) home= ;;
esac

# Another user, so that the database is never empty.
echo "nobody:x:65534:65534:nobody:/nonexistent:/usr/sbin/nologin" >"$dir/passwd"
[ "$mode" = none ] || echo "$user:x:$uid:$gid:$user:$home:/bin/sh" >>"$dir/passwd"
{
    echo "$group:x:$gid:"
    [ "$gid" = 65534 ] || echo "nogroup:x:65534:"
} >"$dir/group"

export NUMBROOK_TEST_ACCOUNT_MODE=$mode
export NUMBROOK_TEST_ACCOUNT_HOME=$home
export NSS_WRAPPER_PASSWD="$dir/passwd"
export NSS_WRAPPER_GROUP="$dir/group"
export LD_PRELOAD="$library${LD_PRELOAD:+ $LD_PRELOAD}"
# A program built with AddressSanitizer wants its runtime first in the list of libraries.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"

"$@"
exit $?
