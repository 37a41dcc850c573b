#!/usr/bin/env bash
# Installs the build into a staging folder, as the Debian package lays it out (prefix /usr,
# DESTDIR), and checks the installed tree the way the desktop and the tools of a Linux system
# read it.
#   installed_tree.sh <build folder> <project version>
# Exits 77 (skipped) when a validator is not installed.
set -uo pipefail
build="$1"
version="$2"

for tool in desktop-file-validate appstreamcli man dpkg-parsechangelog; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
stage="$work/stage"
DESTDIR="$stage" cmake --install "$build" --prefix /usr >"$work/install.log" || {
    cat "$work/install.log"
    exit 1
}
usr="$stage/usr"

passed=0
failed=0
check() { # check <what> <command...>: runs the command and counts its outcome
    local what="$1"
    shift
    if "$@" >"$work/check.log" 2>&1; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "FAILED: $what"
        sed 's/^/    /' "$work/check.log"
    fi
}

# The files a desktop looks for.
for file in bin/kivrel share/applications/kivrel.desktop share/metainfo/io.github.kivrel.Kivrel.metainfo.xml \
    share/man/man1/kivrel.1.gz share/doc/kivrel/copyright share/doc/kivrel/changelog.gz \
    share/kivrel/demo/MAME/MAME.EXE share/kivrel/demo/MAME060/MAME.EXE share/kivrel/translations/kivrel_de.qm; do
    check "installed: $file" test -f "$usr/$file"
done
check "the program can be run by everyone" test -x "$usr/bin/kivrel"
for size in 16 22 24 32 48 64; do
    icon="$usr/share/icons/hicolor/${size}x${size}/apps/kivrel.png"
    check "a ${size}-pixel icon of that size" grep -q "PNG image data, $size x $size" <(file "$icon")
done

# The menu entry: valid, in the menus of games and of emulators, starting the installed program
# with the installed icon.
entry="$usr/share/applications/kivrel.desktop"
check "desktop-file-validate accepts the menu entry" desktop-file-validate "$entry"
check "the menu entry is a game and an emulator" grep -qx 'Categories=Game;Emulator;' "$entry"
# The entry and each of its actions (the full-screen view).
for exec_name in $(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry"); do
    check "the menu entry starts the installed program" test -x "$usr/bin/$exec_name"
done
check "the menu entry has the full-screen action" grep -qx 'Exec=kivrel --full-screen' "$entry"
icon_name=$(sed -n 's/^Icon=//p' "$entry")
check "the menu entry's icon is in the hicolor theme" test -f "$usr/share/icons/hicolor/48x48/apps/$icon_name.png"

# The AppStream metadata: valid, naming the menu entry, its newest release this version.
metainfo="$usr/share/metainfo/io.github.kivrel.Kivrel.metainfo.xml"
check "appstreamcli validates the metadata" appstreamcli validate --no-net "$metainfo"
check "the metadata launches the menu entry" \
    grep -q '<launchable type="desktop-id">kivrel.desktop</launchable>' "$metainfo"
newest_release=$(grep -o '<release version="[^"]*"' "$metainfo" | head -n 1 | cut -d'"' -f2)
check "the newest release in the metadata is $version (it says ${newest_release:-none})" \
    test "$newest_release" = "$version"
zcat "$usr/share/doc/kivrel/changelog.gz" >"$work/changelog"
changelog_version=$(dpkg-parsechangelog -l "$work/changelog" -S Version)
check "the newest changelog entry is $version (it says ${changelog_version:-none})" \
    test "$changelog_version" = "$version"

# The manual page renders without a warning and tells of the files, DOSBox and the demo emulator.
MANWIDTH=80 man --warnings -l "$usr/share/man/man1/kivrel.1.gz" >"$work/man.txt" 2>"$work/man.err"
check "man renders the manual page without a warning" test ! -s "$work/man.err" -a -s "$work/man.txt"
for words in "Kivrel $version" "QXCONFIG.CFG" "Kivrel.cfg" "~/.config/Kivrel/" "dosbox(1)" \
    "/usr/share/kivrel/demo/MAME/" "--version"; do
    check "the manual page tells of $words" grep -qF -- "$words" "$work/man.txt"
done

# The installed program answers --version and --help on the terminal, without a display.
run_bare() { timeout 10 env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$usr/bin/kivrel" "$@"; }
check "the installed kivrel --version prints Kivrel $version" test "$(run_bare --version)" = "Kivrel $version"
check "the installed kivrel --help prints a usage and where to read more" \
    grep -qz '^Usage: kivrel .*kivrel(1)' <(run_bare --help)
check "--help prints at most two lines" test "$(run_bare --help | wc -l)" -le 2

echo "installed tree: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
