#!/usr/bin/env bash
# Takes the README's screenshots: the built program on a private X server with a throwaway HOME,
# started for the first time with the demo emulator as a user would (the first-run message, the
# emulator chosen in the file dialog, the game list built through DOSBox), then the Games page with
# a game selected and the Video option page.
#   tools/screenshots.sh <build folder> <folder for the PNGs>
set -euo pipefail
build="$(cd "$1" && pwd)"
mkdir -p "$2"
out="$(cd "$2" && pwd)"
. "$(dirname "$0")/xsession.sh"

work=$(mktemp -d)
kivrel_pid=""
cleanup() {
    if [ -n "$kivrel_pid" ]; then
        kill "$kivrel_pid" 2>/dev/null || true
        wait "$kivrel_pid" 2>/dev/null || true
    fi
    xsession_stop
    rm -rf "$work"
}
trap cleanup EXIT

# A copy of the program in a folder of its own, so its files do not land in the build folder.
mkdir -p "$work/program" "$work/home" "$work/runtime" "$work/MAME/ROMS"
chmod 700 "$work/runtime"
cp "$build/kivrel" "$work/program/"
cp "$build/demo/MAME/MAME.EXE" "$work/MAME/"
cp "$build/demo/MAME/ROMS/"*.zip "$work/MAME/ROMS/"

xsession_start "$work"
# In English, as the README shows it, whatever the caller's locale.
env -u XDG_CONFIG_HOME -u XDG_CACHE_HOME -u LANGUAGE LANG=C.UTF-8 LC_ALL=C.UTF-8 HOME="$work/home" \
    XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb \
    SDL_AUDIODRIVER=dummy "$work/program/kivrel" >"$work/kivrel.log" 2>&1 &
kivrel_pid=$!

message=$(xsession_window "Kivrel MSG!" 30)
xsession_keys "$message" Return
dialog=$(xsession_window "Choose Your MAME Executable")
xsession_type "$dialog" "$work/MAME/MAME.EXE"
for _ in 1 2 3; do
    xsession_keys "$dialog" Return
    xsession_gone "Choose Your MAME Executable" 2 2>/dev/null && break
done

# No listing yet: Kivrel has DOSBox make it and asks to be told when DOSBox is done.
rebuilding=$(xsession_window "Kivrel MSG!" 20)
for _ in $(seq 600); do
    [ -s "$work/MAME/QZFLIST.MGL" ] && ! pgrep -P "$kivrel_pid" >/dev/null && break
    sleep 0.1
done
[ -s "$work/MAME/QZFLIST.MGL" ] || { echo "DOSBox made no game listing" >&2; exit 1; }
xsession_keys "$rebuilding" Return
xsession_gone "Kivrel MSG!"

main=$(xsession_window "Kivrel")
shot() { # shot <name>: the main window, without the time stamps that would change every run
    sleep 0.5
    import -window "$main" png:- | convert - -strip "$out/$1.png"
    echo "wrote $out/$1.png"
}
# The Games page with its second game selected.
xsession_click "$main" 140 40
xsession_keys "$main" Down
shot games
# The Video page: a click on "Games" in the page list, then the next page.
xsession_click "$main" 40 34
xsession_keys "$main" Down
shot video
