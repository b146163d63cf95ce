#!/usr/bin/env bash
# Installs a built tree into a fresh prefix and checks that a desktop finds everything it needs:
# the program, its launcher entry, its software-centre description and its icons, each valid and
# naming the others consistently. The installed program is never started: run as root it would
# write its settings file into the prefix.
#
#     check_install.sh <cmake> <build directory>
set -u
cmake=$1
build=$2

app_id=com.ostrelsoftware.Numbrook
icon_sizes=(16 32 48 64 128 256)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A blank in the prefix catches install rules that split paths.
prefix="$work/install root"

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

if ! "$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
    cat "$work/install.log"
    echo "FAIL: cmake --install did not finish"
    exit 1
fi

bin="$prefix/bin/numbrook"
desktop="$prefix/share/applications/$app_id.desktop"
metainfo="$prefix/share/metainfo/$app_id.metainfo.xml"
svg="$prefix/share/icons/hicolor/scalable/apps/$app_id.svg"
manual="$prefix/share/man/man6/numbrook.6"

if [ ! -f "$bin" ] || [ ! -x "$bin" ]; then
    fail "no executable program at bin/numbrook"
fi
# The history module, in the library folder the program looks in (../<libdir>/numbrook/).
found_module=
for module in "$prefix"/lib*/numbrook/numbrook-history.so "$prefix"/lib/*/numbrook/numbrook-history.so; do
    [ -f "$module" ] && found_module=$module
done
[ -n "$found_module" ] || fail "no history module under <libdir>/numbrook/"
for file in "$desktop" "$metainfo" "$svg" "$manual" "$prefix/share/doc/Numbrook/LICENSE" \
    "$prefix/share/doc/Numbrook/class-server/setup.sql"; do
    [ -s "$file" ] || fail "missing or empty: ${file#"$prefix"/}"
done
grep -q '<svg' "$svg" 2>/dev/null || fail "the scalable icon is not an SVG file"

# Width and height of a PNG file: the IHDR chunk right after the 8-byte signature holds them as
# big-endian 32-bit numbers at offsets 16 and 20.
png_size() {
    local signature bytes
    signature=$(od -An -tx1 -N16 "$1" | tr -d ' \n')
    [ "$signature" = "89504e470d0a1a0a0000000d49484452" ] || return 1
    read -r -a bytes <<<"$(od -An -tu1 -j16 -N8 "$1")"
    [ ${#bytes[@]} -eq 8 ] || return 1
    echo "$(((bytes[0] << 24) | (bytes[1] << 16) | (bytes[2] << 8) | bytes[3]))x$(((bytes[4] << 24) | (bytes[5] << 16) | (bytes[6] << 8) | bytes[7]))"
}

for size in "${icon_sizes[@]}"; do
    png="$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
    if [ ! -f "$png" ]; then
        fail "missing icon ${png#"$prefix"/}"
        continue
    fi
    actual=$(png_size "$png") || { fail "not a PNG file: ${png#"$prefix"/}"; continue; }
    [ "$actual" = "${size}x${size}" ] || fail "${png#"$prefix"/} is $actual pixels, not ${size}x${size}"
done

# The files must name one another: the launcher starts the installed program and shows the
# installed icon; the description points at the launcher and the program.
grep -qx 'Exec=numbrook' "$desktop" || fail "the launcher does not start numbrook"
grep -qx "Icon=$app_id" "$desktop" || fail "the launcher does not show the icon $app_id"
grep -qx 'Categories=Education;Math;' "$desktop" || fail "the launcher is not in Education;Math;"
grep -q "<id>$app_id</id>" "$metainfo" || fail "the description's id is not $app_id"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
    fail "the description does not launch $app_id.desktop"
grep -q '<binary>numbrook</binary>' "$metainfo" || fail "the description does not provide numbrook"

# The manual page must format without a complaint from groff, and name every option.
if [ -s "$manual" ]; then
    grep -q '^\.TH NUMBROOK 6 ' "$manual" || fail "the manual page is not numbrook's, section 6"
    if command -v man >/dev/null; then
        LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$manual" >"$work/man.txt" 2>"$work/man.log"
        [ ! -s "$work/man.log" ] || { cat "$work/man.log"; fail "the manual page formats with warnings"; }
        for option in '--lang LANG' '--progress' '--export-history FILE.csv' '--forget-pupil NAME'; do
            grep -qF -- "$option" "$work/man.txt" || fail "the manual page does not show $option"
        done
        # A parent looking for what the program keeps, or a teacher for what steers it, reads
        # these two sections alone.
        sed -n '/^FILES/,/^[A-Z]/p' "$work/man.txt" >"$work/man-files.txt"
        for file in 'Numbrook/ini' '/etc/xdg/Numbrook/ini' 'Numbrook/history.sqlite' \
            'history.sqlite.pending' 'history.sqlite.damaged-' 'Numbrook/class-server.conf' \
            'Numbrook certificate'; do
            grep -qF -- "$file" "$work/man-files.txt" || fail "the manual page's FILES leave out $file"
        done
        sed -n '/^ENVIRONMENT/,/^[A-Z]/p' "$work/man.txt" >"$work/man-environment.txt"
        for variable in LANGUAGE LC_ALL LC_MESSAGES LANG QT_QPA_PLATFORM DISPLAY WAYLAND_DISPLAY \
            XDG_RUNTIME_DIR HOME XDG_CONFIG_HOME XDG_CONFIG_DIRS XDG_DATA_HOME; do
            grep -qw -- "$variable" "$work/man-environment.txt" ||
                fail "the manual page's ENVIRONMENT leaves out $variable"
        done
    fi
fi

for tool in desktop-file-validate appstreamcli man; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (see scripts/packages.txt)"
done
if command -v desktop-file-validate >/dev/null; then
    # It exits with 0 even for some errors ("will be fatal in the future"), warnings and hints;
    # a clean file gets no output at all, so any line fails.
    if ! desktop-file-validate "$desktop" >"$work/desktop.log" 2>&1 || [ -s "$work/desktop.log" ]; then
        cat "$work/desktop.log"
        fail "desktop-file-validate rejects the launcher"
    fi
fi
if command -v appstreamcli >/dev/null; then
    if ! appstreamcli validate --no-net "$metainfo" >"$work/metainfo.log" 2>&1; then
        cat "$work/metainfo.log"
        fail "appstreamcli rejects the description"
    fi
    # The tree check also finds the launcher and icons the description relies on.
    if ! appstreamcli validate-tree --no-net "$prefix" >"$work/tree.log" 2>&1; then
        cat "$work/tree.log"
        fail "appstreamcli rejects the installed tree"
    fi
fi

# Everything lies inside the prefix, and nothing started the program (it would have left a
# settings file beside itself).
while IFS= read -r installed; do
    case "$installed" in
        "$prefix"/*) ;;
        *) fail "installed outside the prefix: $installed" ;;
    esac
done <"$build/install_manifest.txt"
settings=$(find "$prefix" -name ini)
[ -z "$settings" ] || fail "a settings file appeared in the prefix: $settings"

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed; installed files:"
    (cd "$prefix" && find . -type f | sort)
    exit 1
fi
echo "installed and valid: $(cd "$prefix" && find . -type f | wc -l) files"
