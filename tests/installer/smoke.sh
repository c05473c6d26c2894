#!/usr/bin/env bash
# The Windows installer as a user meets it, in a fresh wine prefix of its own: a silent install
# for the user, the installed console program's answers and exit status, the installed
# calculator's window under Xvfb and a save through its formula editor, then the uninstaller,
# which takes the programs away and leaves the user's formulas and history. Screenshots land in
# BUILD_DIR/smoke.
# Usage: tests/installer/smoke.sh SETUP.EXE BUILD_DIR
set -u
installer=$(realpath "$1")
build=$(realpath "$2")
work=$(mktemp -d)
shots="$build/smoke"
mkdir -p "$shots"
# Wine takes the character set of file names and console text from the locale.
export LC_ALL=C.UTF-8
export WINEPREFIX="$work/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
xvfb=""
cleanup() {
    [[ -z $xvfb ]] || kill "$xvfb" 2>/dev/null
    "$wineserver" -k 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
failures=0
passes=0
check() { # check NAME COMMAND...
    local name=$1
    shift
    if "$@"; then passes=$((passes + 1)); else failures=$((failures + 1)); echo "FAIL: $name"; fi
}
same() { [[ $1 == "$2" ]] || { printf 'got:\n%s\nexpected:\n%s\n' "$1" "$2" | cat -A; return 1; }; }
unix_path() { "$wine" winepath -u "$1" 2>/dev/null | tr -d '\r'; }

"$wine" wineboot --init >/dev/null 2>&1
"$wineserver" -w

# A silent install, for this user alone.
"$wine" "$installer" /S
check "the silent install ends well" test $? = 0
"$wineserver" -w
local_app_data=$("$wine" cmd /c 'echo %LOCALAPPDATA%' 2>/dev/null | tr -d '\r')
folder=$(unix_path "$local_app_data\\Programs\\Quorvane")
start_menu=$(unix_path "$("$wine" cmd /c 'echo %APPDATA%' 2>/dev/null | tr -d '\r')\\Microsoft\\Windows\\Start Menu\\Programs")
check "the programs are installed for the user" test -f "$folder/quorvane.exe" -a -f "$folder/quorvane-cli.exe"
check "the Start menu has both" test -f "$start_menu/Quorvane.lnk" -a -f "$start_menu/Quorvane console.lnk"

# The console program, as on Linux.
cli() { "$wine" "$folder/quorvane-cli.exe" "$@"; }
check "sin30+2^3 is 8.5" same "$(cli 'sin30+2^3')" "8.5"
cli '5 5' >"$work/out" 2>"$work/err"
status=$?
check "5 5 ends with status 1" test "$status" = 1
check "5 5 answers nothing and says why" same "$(cat "$work/out"; echo .)$(cat "$work/err")" $'\n.Wrong Format @ 5, must be a symbol before numbers'
check "a table as on Linux" same "$(cli --table 0:1:0.5 'X*2' | od -c)" "$(printf '0\t0\n0.5\t1\n1\t2\n' | od -c)"

# The calculator's window, and a save through its formula editor: the folder of a per-user
# install may be written, so the stored formulas lie beside the program.
if command -v Xvfb >/dev/null && command -v xdotool >/dev/null; then
    display=":$((200 + RANDOM % 500))"
    Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    export DISPLAY=$display
    sleep 1
    "$wine" "$folder/quorvane.exe" >/dev/null 2>&1 &
    calculator=$!
    # Wine names its windows' class after the program; the caption changes every 3 s.
    window=$(timeout 60 xdotool search --sync --onlyvisible --classname quorvane.exe 2>/dev/null | head -1)
    check "the calculator opens its window" test -n "$window"
    if [[ -n $window ]]; then
        sleep 2
        import -window root "$shots/calculator.png" 2>/dev/null
        # Clicked where the controls lie, in pixels from the window's corner (twips / 15):
        # without a window manager, wine gives keys to the window clicked.
        xdotool key --window "$window" ctrl+e
        editor=$(timeout 20 xdotool search --sync --onlyvisible --name '^Formula Editor' 2>/dev/null | head -1)
        check "the formula editor opens" test -n "$editor"
        if [[ -n $editor ]]; then
            xdotool mousemove --window "$editor" 203 44 click 1
            xdotool type --delay 40 'x*2+1'
            sleep 0.5
            import -window root "$shots/editor.png" 2>/dev/null
            xdotool mousemove --window "$editor" 355 75 click 1 # OK
            for _ in $(seq 50); do [[ -f $folder/Quorvane-Formula.dat ]] && break; sleep 0.2; done
        fi
        check "OK saves the formulas beside the program" test -f "$folder/Quorvane-Formula.dat"
        check "the saved formula is the one typed" grep -q '^x \* 2 + 1' "$folder/Quorvane-Formula.dat"
        # An Enter in the window adds to the history beside it.
        xdotool mousemove --window "$window" 148 25 click 1
        xdotool type --delay 40 'f(1,3)'
        xdotool key Return
        for _ in $(seq 50); do [[ -s $folder/Quorvane-History.txt ]] && break; sleep 0.2; done
        import -window root "$shots/answer.png" 2>/dev/null
        check "the answer and the history beside the program" grep -q $'^f(1,3)\t7$' "$folder/Quorvane-History.txt"
        # Closed as its close box closes it (WM_CLOSE): taking its X window away, as xdotool's
        # windowclose does, leaves wine's window and the program running.
        "$wine" taskkill /IM quorvane.exe >/dev/null 2>&1
        closed=""
        for _ in $(seq 100); do
            kill -0 "$calculator" 2>/dev/null || { closed=1; break; }
            sleep 0.2
        done
        check "the calculator closes" test -n "$closed"
        [[ -n $closed ]] || "$wineserver" -k
    fi
    "$wineserver" -w
else
    echo "note: no Xvfb or xdotool, the window was not tried"
    mkdir -p "$folder" && printf 'x*2+1\r\n' >"$folder/Quorvane-Formula.dat"
    printf 'f(1,3)\t7\n' >"$folder/Quorvane-History.txt"
fi

# The uninstaller: the programs and their entries go, the user's files stay.
"$wine" "$folder/Uninstall.exe" /S
"$wineserver" -w
sleep 1
"$wineserver" -w
check "the uninstaller removes the programs" test ! -e "$folder/quorvane.exe" -a ! -e "$folder/quorvane-cli.exe" -a ! -e "$folder/Qt6Core.dll"
check "the uninstaller removes the Start-menu entries" test ! -e "$start_menu/Quorvane.lnk"
check "the stored formulas stay" test -f "$folder/Quorvane-Formula.dat"
check "the history stays" test -f "$folder/Quorvane-History.txt"

echo "$passes passed, $failures failed"
[[ $failures == 0 ]]
