#!/bin/bash
# with-locale.sh LOCALE COMMAND [ARG...]
#
# Runs COMMAND in the locale LOCALE (such as de_DE.UTF-8), as a user of that language runs the
# program: LANG names it, and no LC_ALL, LC_MESSAGES or LANGUAGE overrides it. A locale the
# system has not generated is made for this run alone, with localedef, in a temporary folder
# that LOCPATH names; the system's locales are neither used nor touched.
#
# When the locale cannot be made (no localedef, no locale sources: Debian's package locales),
# COMMAND runs anyway with NUMBROOK_TEST_LOCALE_UNAVAILABLE saying why, so that its tests skip
# with that reason outside CI and fail under it.
#
# Returns COMMAND's exit code.

set -u

if [ $# -lt 2 ]; then
    echo "usage: $0 LOCALE COMMAND [ARG...]" >&2
    exit 2
fi
wanted=$1
shift

unset LC_ALL LC_MESSAGES LANGUAGE LC_CTYPE
dir=
trap '[ -n "$dir" ] && rm -rf "$dir"' EXIT

normalised=$(echo "$wanted" | sed 's/UTF-8/utf8/')
if locale -a 2>/dev/null | grep -qx -e "$wanted" -e "$normalised"; then
    export LANG="$wanted"
    "$@"
    exit $?
fi

language=${wanted%%.*}
charset=${wanted#*.}
[ "$charset" = "$wanted" ] && charset=UTF-8
dir=$(mktemp -d) || exit 1
if command -v localedef >/dev/null 2>&1 &&
    localedef -i "$language" -f "$charset" "$dir/$wanted" >"$dir/localedef.log" 2>&1; then
    export LOCPATH="$dir"
    export LANG="$wanted"
else
    echo "with-locale: the locale $wanted cannot be made: $(tail -1 "$dir/localedef.log" 2>/dev/null)" >&2
    export NUMBROOK_TEST_LOCALE_UNAVAILABLE="the locale $wanted cannot be made (Debian's package locales)"
fi
"$@"
