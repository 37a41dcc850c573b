#!/usr/bin/env bash
# An installed copy keeps its files in the user's configuration folder. Installs the build into a
# staging folder (prefix /usr, DESTDIR), makes its bin folder unwritable as a system's /usr/bin is,
# and starts the installed program on a private X server with a throwaway HOME and an argument it
# does not know. It then goes through the first start as a user does (the first-run message, the
# emulator chosen in the file dialog) and File > Save, and checks that QXCONFIG.CFG and Kivrel.cfg
# are in $HOME/.config/Kivrel.
#   installed_config_folder.sh <build folder>
# Exits 77 (skipped) when Xvfb or xdotool is not installed, or the bin folder cannot be made
# unwritable here.
set -uo pipefail
build="$1"
source="$(cd "$(dirname "$0")/../.." && pwd)"

for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
. "$source/tools/xsession.sh"

# An odd home, as some users have: a space and a letter outside ASCII.
work=$(mktemp -d)
home="$work/home of Zoë"
bin="$work/stage/usr/bin"
immutable=""
kivrel_pid=""
cleanup() {
    if [ -n "$kivrel_pid" ]; then
        kill "$kivrel_pid" 2>/dev/null || true
        wait "$kivrel_pid" 2>/dev/null || true
    fi
    xsession_stop
    [ -z "$immutable" ] || chattr -i "$bin"
    chmod -R u+w "$work" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAILED: $*"
    exit 1
}

DESTDIR="$work/stage" cmake --install "$build" --prefix /usr >/dev/null || fail "cmake --install"

# The bin folder unwritable: the permission bits for a user; root writes through them, so for
# root the immutable attribute as well. Whether it worked is tried.
chmod a-w "$bin"
if [ "$(id -u)" -eq 0 ] && chattr +i "$bin" 2>/dev/null; then
    immutable=yes
fi
if touch "$bin/.probe" 2>/dev/null; then
    rm -f "$bin/.probe"
    echo "skipped: this file system cannot make $bin unwritable"
    exit 77
fi

# The demo emulator where the user can write, with a game listing so no rebuild runs at the start.
emulator="$work/MAME"
mkdir -p "$home" "$work/runtime" && chmod 700 "$work/runtime"
cp -r "$work/stage/usr/share/kivrel/demo/MAME" "$emulator"
chmod -R u+w "$emulator"
printf 'Name:     Description:\r\npacman   "Pac-Man (Midway)"\r\n' >"$emulator/QZFLIST.MGL"

xsession_start "$work" || fail "no X server"
env -u XDG_CONFIG_HOME -u XDG_CACHE_HOME HOME="$home" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb \
    "$bin/kivrel" --an-argument-it-does-not-know >"$work/kivrel.log" 2>&1 &
kivrel_pid=$!

config="$home/.config/Kivrel"
message=$(xsession_window "Kivrel MSG!" 30) || fail "no first-run message"
xsession_keys "$message" Return
dialog=$(xsession_window "Choose Your MAME Executable" 10) || fail "no file dialog after the first-run message"
xsession_type "$dialog" "$emulator/MAME.EXE"
# Return accepts the dialog, or first closes the completion list the typing opened.
for _ in 1 2 3; do
    xsession_keys "$dialog" Return 2>/dev/null
    xsession_gone "Choose Your MAME Executable" 2 2>/dev/null && break
done
xsession_gone "Choose Your MAME Executable" 1 || fail "the file dialog did not take the emulator"

main=$(xsession_window "Kivrel" 10) || fail "no main window"
# File > Save: the first menu of the bar, its second entry.
xsession_click "$main" 17 8
sleep 0.3
xsession_keys "$main" Down Down Return
for _ in $(seq 50); do
    [ -f "$config/Kivrel.cfg" ] && break
    sleep 0.1
done
if xdotool search --onlyvisible --name '^Kivrel MSG!$' >/dev/null 2>&1; then
    fail "Kivrel showed a message after File > Save (a file it could not write?)"
fi
kill -0 "$kivrel_pid" 2>/dev/null || fail "Kivrel ended: $(cat "$work/kivrel.log")"

# Both files in the user's configuration folder, the emulator as chosen, nothing in the
# installed tree.
[ -f "$config/QXCONFIG.CFG" ] || fail "no QXCONFIG.CFG in $config"
[ -f "$config/Kivrel.cfg" ] || fail "no Kivrel.cfg in $config"
dos_emulator="C:$(printf '%s' "$emulator" | tr / '\\')"
grep -qxF "MamePath=$dos_emulator\\MAME.EXE"$'\r' "$config/QXCONFIG.CFG" ||
    fail "QXCONFIG.CFG does not name $dos_emulator\\MAME.EXE: $(cat "$config/QXCONFIG.CFG")"
left=$(find "$work/stage" -name QXCONFIG.CFG -o -name Kivrel.cfg)
[ -z "$left" ] || fail "files written into the installed tree: $left"

echo "the installed copy keeps QXCONFIG.CFG and Kivrel.cfg in $config"
