#!/usr/bin/env bash
# Takes a screenshot of each window of the desktop program under Xvfb: the main window
# collapsed and expanded, the formula editor, the plot (also with its points and a second
# formula), the history, the help window and the about box.
# Usage: docs/screenshots/take-screenshots.sh BUILD_DIR OUT_DIR [SCALE]
# SCALE (default 1) is handed to Qt as QT_SCALE_FACTOR, on a screen as much larger.
# Needs xvfb, xdotool, imagemagick and x11-utils.
set -euo pipefail
build=$(realpath "$1")
out=$(realpath -m "$2")
scale=${3:-1}
mkdir -p "$out"
work=$(mktemp -d)
xvfb_pid=""
app_pid=""
cleanup() {
    [[ -n "$app_pid" ]] && kill "$app_pid" 2>/dev/null || true
    [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# A portable copy with two stored formulas, so that the editor has something to show.
cp "$build/quorvane" "$work/"
printf '( -Y + sqrt ( Y ^ 2 - 4 * X * Z ) ) / ( 2 * X * Z )\r\nx ^ 2 + 1\r\n' >"$work/Quorvane-Formula.dat"

# Xvfb picks a free display itself and writes its number, so that runs side by side never meet.
Xvfb -displayfd 3 -noreset -screen 0 "$((1024 * scale))x$((768 * scale))x24" -nolisten tcp 3>"$work/display" &
xvfb_pid=$!
for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.05; done
export DISPLAY=":$(cat "$work/display")"
export QT_SCALE_FACTOR=$scale
# Settings of their own, so that the user's do not change the pictures.
export XDG_CONFIG_HOME="$work/config"

px() { echo $(($1 * scale)); } # logical pixels to screen pixels

start_app() {
    "$work/quorvane" &
    app_pid=$!
    main=$(xdotool search --sync --onlyvisible --name '^Quorvane- Mirabex by Tobrin$' | head -1)
    xdotool windowfocus --sync "$main"
    sleep 0.3
}

stop_app() {
    kill "$app_pid"
    wait "$app_pid" 2>/dev/null || true
    app_pid=""
}

shot_window() { # shot_window WINDOW_ID NAME
    sleep 0.4
    import -window "$1" "$out/$2.png"
}

# Two windows side by side, cut out of the whole screen around both.
shot_pair() { # shot_pair WINDOW_ID WINDOW_ID NAME
    sleep 0.4
    local box
    box=$(for window in "$1" "$2"; do
        eval "$(xdotool getwindowgeometry --shell "$window")"
        echo "$X $Y $((X + WIDTH)) $((Y + HEIGHT))"
    done | awk 'NR == 1 { l = $1; t = $2; r = $3; b = $4 }
        { if ($1 < l) l = $1; if ($2 < t) t = $2; if ($3 > r) r = $3; if ($4 > b) b = $4 }
        END { printf "%dx%d+%d+%d", r - l, b - t, l, t }')
    import -window root -crop "$box" +repage "$out/$3.png"
}

# A frameless window has no title to find it by: cut it out of the whole screen around the
# centre, where it opens.
shot_centre() { # shot_centre WIDTH HEIGHT NAME (logical pixels)
    sleep 0.4
    local w h
    w=$(px "$1")
    h=$(px "$2")
    import -window root -crop "${w}x${h}+$(((1024 * scale - w) / 2))+$(((768 * scale - h) / 2))" \
        +repage "$out/$3.png"
}

start_app
xdotool type --delay 20 'sin30+2^3'
xdotool key Return
shot_window "$main" main-collapsed
xdotool mousemove --window "$main" "$(px 260)" "$(px 48)" click 1
shot_window "$main" main-expanded
stop_app

start_app
xdotool key Menu Down Down Return
editor=$(xdotool search --sync --onlyvisible --name '^Formula Editor$' | head -1)
shot_window "$editor" formula-editor
stop_app

# The plot of a working text typed into slot 1, not saved: Tab to the formula box, type it,
# then Tab on to "Plot". Sets plot to the plot window.
open_plot() { # open_plot FORMULA
    xdotool key Menu Down Down Return
    editor=$(xdotool search --sync --onlyvisible --name '^Formula Editor$' | head -1)
    xdotool windowfocus --sync "$editor"
    sleep 0.3
    xdotool key Tab Tab Tab ctrl+a
    xdotool type --delay 20 "$1"
    xdotool key Tab Tab Tab Tab Tab Tab space
    plot=$(xdotool search --sync --onlyvisible --name '^Plot #' | head -1)
}

# The parabola X^2-2 with a hole at X = 1, over -3..3, the readout on the curve.
start_app
open_plot '(X^2-2)*(X-1)/(X-1)'
sleep 0.5
xdotool key alt+f ctrl+a
xdotool type --delay 20 -- '-3'
xdotool key alt+t ctrl+a
xdotool type --delay 20 '3'
xdotool key Return
sleep 1
xdotool mousemove --window "$plot" "$(px 560)" "$(px 300)"
shot_window "$plot" plot
stop_app

# The plot of a cubic over -3..3 with X^2-2 added on the same axes ("Add formula...",
# Alt+U), its points marked, and then its Points tab.
start_app
open_plot 'X^3-3*X+1'
sleep 0.5
xdotool key alt+f ctrl+a
xdotool type --delay 20 -- '-3'
xdotool key alt+t ctrl+a
xdotool type --delay 20 '3'
xdotool key Return
sleep 0.5
xdotool key alt+u
adding=$(xdotool search --sync --onlyvisible --name '^Add formula$' | head -1)
xdotool windowfocus --sync "$adding"
xdotool type --delay 20 'X^2-2'
xdotool key Return
sleep 1
xdotool windowfocus --sync "$plot"
xdotool mousemove --window "$plot" "$(px 5)" "$(px 5)"
shot_window "$plot" plot-points
xdotool key ctrl+Tab ctrl+Tab
shot_window "$plot" plot-points-tab
stop_app

# The History window beside the calculator with its keypad, over three formulas, the middle one
# selected; the calculator to the left, so that the window has room to its right.
rm -f "$work/Quorvane-History.txt"
start_app
xdotool windowmove --sync "$main" "$(px 40)" "$(px 40)"
xdotool mousemove --window "$main" "$(px 260)" "$(px 48)" click 1
for formula in '2+3' 'sqrt(16)+1' 'sin30+2^3'; do
    xdotool type --delay 20 "$formula"
    xdotool key Return ctrl+a BackSpace
done
xdotool key ctrl+h
history=$(xdotool search --sync --onlyvisible --name '^History$' | head -1)
xdotool key Up
shot_pair "$main" "$history" history
stop_app

start_app
xdotool key Menu Down Return
help=$(xdotool search --sync --onlyvisible --name '^Quorvane calculator Help Version: 1.05$' | head -1)
shot_window "$help" help
stop_app

start_app
xdotool mousemove --window "$main" "$(px 268)" "$(px 8)" click 1
shot_centre 300 218 about
stop_app
