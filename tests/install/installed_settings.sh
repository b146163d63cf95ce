#!/usr/bin/env bash
# Plays the installed program as far as the first card and answers it, on the X server of
# scripts/with-xvfb.sh (DISPLAY set); checks that the installed history module kept the session,
# and says where that first session took its settings from.
#
#     installed_settings.sh PROGRAM HOME [CONFIG_DIRS]
#
# Prints the user's settings file after the session started, as sed's l command shows it ("none"
# when there is none). With
# CONFIG_DIRS, the program is started with XDG_CONFIG_DIRS set to it.
set -u
program=$1
home=$2
config_dirs=${3:-}

log="$home/program.log"
mkdir -m 700 -p "$home/runtime"
environment=(HOME="$home" XDG_RUNTIME_DIR="$home/runtime" SDL_AUDIODRIVER=dummy)
[ -n "$config_dirs" ] && environment+=(XDG_CONFIG_DIRS="$config_dirs")
env -u XDG_CONFIG_HOME -u XDG_CONFIG_DIRS "${environment[@]}" "$program" >"$log" 2>&1 &
app_pid=$!
trap 'kill "$app_pid" 2>/dev/null; wait "$app_pid" 2>/dev/null' EXIT

# The id of the visible window captioned exactly $1, waiting up to ten seconds for it.
window_named() {
    local id
    for _ in $(seq 1 200); do
        for id in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null); do
            echo "$id"
            return 0
        done
        kill -0 "$app_pid" 2>/dev/null || return 1
        sleep 0.05
    done
    return 1
}

welcome=$(window_named 'NUMBROOK ') || { echo "no welcome screen"; cat "$log"; exit 1; }
# Continue is the third entry of the menu bar, which Alt opens. The menu may not take the first
# Alt while the window is still coming up: each try starts over from a closed menu.
choice=""
for _ in 1 2 3 4 5; do
    xdotool windowactivate --sync "$welcome" >/dev/null 2>&1
    xdotool key --delay 150 Escape alt Right Right Return
    choice=$(window_named 'Numbrook') && break
done
[ -n "$choice" ] || { echo "the operation choice did not open"; exit 1; }
# The operation choice (captioned Numbrook): NEXT has the focus, with Addition ticked.
xdotool windowactivate --sync "$choice" >/dev/null 2>&1
xdotool key Return
# The drill screen closes the welcome screen as it opens, after the session read its settings.
drill=""
for _ in $(seq 1 200); do
    for id in $(xdotool search --onlyvisible --name '^NUMBROOK $' 2>/dev/null); do
        [ "$id" != "$welcome" ] && drill=$id
    done
    [ -n "$drill" ] && ! xdotool search --onlyvisible --name '^NUMBROOK $' 2>/dev/null |
        grep -qx "$welcome" && break
    drill=""
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.05
done
[ -n "$drill" ] || { echo "the drill screen did not open"; cat "$log"; exit 1; }

# The installed history module keeps the session: answer the card (a press in the card's first
# moments is ignored), then wait for the record and its card in the user's data folder.
sleep 0.6
xdotool windowactivate --sync "$drill" >/dev/null 2>&1
xdotool key a
history="$home/.local/share/Ostrel Software/Numbrook/history.sqlite"
kept=""
for _ in $(seq 1 100); do
    kept=$(python3 - "$history" 2>/dev/null <<'PY'
import sqlite3, sys
db = sqlite3.connect("file:" + sys.argv[1] + "?mode=ro", uri=True)
print(db.execute("SELECT count(*) FROM sessions s JOIN cards c ON c.session_id = s.id").fetchone()[0])
PY
)
    [ "${kept:-0}" -ge 1 ] 2>/dev/null && break
    sleep 0.1
done
[ "${kept:-0}" -ge 1 ] 2>/dev/null ||
    { echo "the installed program kept no session in $history"; cat "$log"; exit 1; }

settings="$home/.config/Ostrel Software/Numbrook/ini"
if [ -e "$settings" ]; then
    sed -n l "$settings"
else
    echo none
fi
