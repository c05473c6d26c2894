#!/usr/bin/env bash
# The Windows console program at its prompt, typed into wine's console in a pseudo-terminal
# under tmux. The line editing and recall are the console's own (ReadConsoleW). Wine's console
# passes neither Ctrl+C nor Ctrl+Z to the program, so each session here ends by closing it; on
# Windows Ctrl+C abandons the line and Ctrl+Z then Enter ends the input.
set -u
cli="$1"
runner="${QUORVANE_RUNNER:?the Windows program runs under wine: QUORVANE_RUNNER}"
program="${QUORVANE_PROGRAM:?QUORVANE_PROGRAM, the .exe of the program}"
work=$(mktemp -d)
# A copy of its own, so that the formula history it keeps beside its data file lands here.
mkdir "$work/bin"
cp "$program" "$work/bin/quorvane-cli.exe"
copy="$work/run-copy"
printf '#!/bin/sh\nexec "%s" "%s" "$@"\n' "$runner" "$work/bin/quorvane-cli.exe" >"$copy"
chmod +x "$copy"
history_file="$work/bin/Quorvane-History.txt"
settings_key='HKCU\Software\Quorvane\Quorvane\History'
screen_wait=200 # wine starts slowly
source "$(dirname "$0")/tmuxterminal.sh"
trap 'stop; "$runner" reg delete "$settings_key" /v KeepBetweenRuns /f >/dev/null 2>&1; rm -rf "$work"' EXIT
failures=0
passes=0

fail() {
    failures=$((failures + 1))
    echo "FAIL: $1"
}

start() { open_terminal wprompt "$1; sleep 60"; }

# check NAME CONDITION...: passes when the condition holds.
check() {
    local name=$1
    shift
    if "$@"; then passes=$((passes + 1)); else fail "$name"; fi
}

if ! command -v tmux >/dev/null; then
    echo "skipped: tmux is not installed"
    exit 0
fi

# The prompt, an answer, and an error code with its hint.
start "$copy"
screen_is '>' || true
keys '2*3' Enter
screen_is $'> 2*3\n6\n>' || true
keys 'log 0' Enter
check "answers and the hint after an error code" screen_is $'> 2*3\n6\n> log 0\nError during calculation ErrCode #3 Please right click on blank space of the main form for help\n(quorvane-cli --explain 3 tells what it means)\n\n>'

# The console recalls the lines typed before.
keys '5c2' Enter
screen_is $'> 2*3\n6\n> log 0\nError during calculation ErrCode #3 Please right click on blank space of the main form for help\n(quorvane-cli --explain 3 tells what it means)\n\n> 5c2\n10\n>' || true
keys Up Up Enter
check "Up recalls a line typed before" screen_is $'> 2*3\n6\n> log 0\nError during calculation ErrCode #3 Please right click on blank space of the main form for help\n(quorvane-cli --explain 3 tells what it means)\n\n> 5c2\n10\n> log 0\nError during calculation ErrCode #3 Please right click on blank space of the main form for help\n(quorvane-cli --explain 3 tells what it means)\n\n>'
stop

# Characters beyond ASCII reach the calculator whole and show whole, whatever the code page.
start "$copy"
screen_is '>' || true
keys $'2\xe2\x88\x923' Enter
check "characters beyond ASCII typed at the console" screen_is $'> 2\xe2\x88\x923\nWrong Format @ 2\xe2\x88\x923, must be a symbol before numbers\n\n>'
stop

# Answers sent to a file carry neither the prompt nor the echo of the typing.
start "$copy >$work/answers"
screen_is '>' || true
keys '2+3' Enter
screen_is $'> 2+3\n>' || true
check "prompt apart from answers sent to a file" test "$(cat "$work/answers")" = 5
stop

# The window's history file is added to at each line answered.
printf '2+2\t4\n' >"$history_file"
start "$copy"
screen_is '>' || true
keys '7*6' Enter
screen_is $'> 7*6\n42\n>' || true
check "an answered line is added to the history file" test "$(cat "$history_file")" = $'2+2\t4\n7*6\t42'
stop

# --no-history leaves it alone.
cp "$history_file" "$work/history.before"
start "$copy --no-history"
screen_is '>' || true
keys '1+1' Enter
screen_is $'> 1+1\n2\n>' || true
check "--no-history leaves the history alone" cmp -s "$history_file" "$work/history.before"
stop

# "Keep history between runs" switched off in the window, as QSettings keeps it in the
# registry: the prompt adds nothing.
"$runner" reg add "$settings_key" /v KeepBetweenRuns /t REG_SZ /d false /f >/dev/null 2>&1
start "$copy"
screen_is '>' || true
keys '1+1' Enter
screen_is $'> 1+1\n2\n>' || true
check "the window's switch turns the history off" cmp -s "$history_file" "$work/history.before"
stop

echo "$passes passed, $failures failed"
[[ $failures == 0 ]]
