#!/usr/bin/env bash
# The console front end at a terminal prompt, typed into a pseudo-terminal under tmux.
set -u
work=$(mktemp -d)
# A copy of its own, so that the formula history it keeps beside its data file lands here.
mkdir "$work/bin"
cp "$1" "$work/bin/quorvane-cli"
cli="$work/bin/quorvane-cli"
history_file="$work/bin/Quorvane-History.txt"
# The user's settings of its own, as the window would keep them (QSettings, INI form).
export XDG_CONFIG_HOME="$work/config"
settings_file="$XDG_CONFIG_HOME/Quorvane/Quorvane.conf"
source "$(dirname "$0")/tmuxterminal.sh"
trap 'stop; rm -rf "$work"' EXIT
failures=0
passes=0

fail() {
    failures=$((failures + 1))
    echo "FAIL: $1"
    tmux -L "$socket" capture-pane -p -t prompt 2>/dev/null
}

# start COMMAND: runs it in a fresh terminal; its exit status lands in $work/status.
start() {
    stop
    rm -f "$work/status"
    open_terminal prompt "$1; echo \$? >$work/status.new; mv $work/status.new $work/status; sleep 60"
}

ended_with() {
    for _ in $(seq 100); do
        [[ -f $work/status ]] && break
        sleep 0.1
    done
    [[ -f $work/status && $(cat "$work/status") == "$1" ]]
}

# check NAME EXPECTED_STATUS: the last screen_is and the exit status.
check() {
    if [[ $3 == ok ]] && ended_with "$2"; then
        passes=$((passes + 1))
    else
        fail "$1 (status $(cat "$work/status" 2>/dev/null || echo none), expected $2)"
    fi
}

if ! command -v tmux >/dev/null; then
    echo "skipped: tmux is not installed"
    exit 0
fi

# Ctrl+C drops the line typed and keeps Ans; an error code gets its hint; Ctrl+D ends.
start "$cli"
screen_is '>' || true
keys '2*3' Enter
screen_is $'> 2*3\n6\n>' || true
keys 'ans+100'
screen_is $'> 2*3\n6\n> ans+100' || true
keys C-c
screen_is $'> 2*3\n6\n> ans+100\n>' || true
keys 'ans*2' Enter 'log 0' Enter
screen_is $'> 2*3\n6\n> ans+100\n> ans*2\n12\n> log 0\nError during calculation ErrCode #3 Please right click on blank space of the main form for help\n(quorvane-cli --explain 3 tells what it means)\n\n>'
check_state=$?
keys C-d
check "Ctrl+C abandons the line, Ctrl+D ends" 1 "$([[ $check_state == 0 ]] && echo ok)"

# The history: Up brings back the line typed before.
start "$cli"
screen_is '>' || true
keys '5c2' Enter
screen_is $'> 5c2\n10\n>' || true
keys '1' Enter
screen_is $'> 5c2\n10\n> 1\n1\n>' || true
keys Up Up Enter
screen_is $'> 5c2\n10\n> 1\n1\n> 5c2\n10\n>'
check_state=$?
keys C-d
check "Up walks the history" 0 "$([[ $check_state == 0 ]] && echo ok)"

# Answers sent to a file carry neither the prompt nor the echo of the typing.
start "$cli >$work/answers"
screen_is '>' || true
keys '2+3' Enter
screen_is $'> 2+3\n>' || true
keys C-d
ended_with 0
check "prompt apart from answers sent to a file" 0 "$([[ $(cat "$work/answers") == 5 ]] && echo ok)"

# The window's history comes back with Up, and what is answered here is added to it.
printf '2+2\t4\nsqrt 81\t9\n10/4\t2.5\n' >"$history_file"
start "$cli"
screen_is '>' || true
keys Up Up Up
screen_is '> 2+2' || true
keys Down
screen_is '> sqrt 81' || true
keys Enter
screen_is $'> sqrt 81\n9\n>' || true
keys '7*6' Enter
screen_is $'> sqrt 81\n9\n> 7*6\n42\n>' || true
keys C-d
ended_with 0
check "the history file is shared" 0 "$([[ $(cat "$history_file") == $'2+2\t4\nsqrt 81\t9\n10/4\t2.5\nsqrt 81\t9\n7*6\t42' ]] && echo ok)"

# A file past the cap (lines the window added since its last trim) is appended to at each
# line, and trimmed to its newest thousand when the prompt ends.
seq 0 1049 | sed 's/$/\t/' >"$history_file"
start "$cli"
screen_is '>' || true
keys '7*6' Enter
screen_is $'> 7*6\n42\n>' || true
appended=$(wc -l <"$history_file")
keys C-d
ended_with 0
check "the prompt trims the history to its cap at the end" 0 "$([[ $appended == 1051 && $(wc -l <"$history_file") == 1000 && $(head -1 "$history_file") == $'51\t' && $(tail -1 "$history_file") == $'7*6\t42' ]] && echo ok)"

# Under a UTF-8 locale characters beyond ASCII reach the calculator whole: the minus sign
# U+2212 and the division sign are refused, as in a pipe, instead of being dropped ('23',
# '102'), and Up walks past a history entry that holds one.
printf '1+1\t2\n2\xe2\x88\x923\t\n7\t7\n' >"$history_file"
start "LC_ALL=C.UTF-8 $cli"
screen_is '>' || true
keys Up Up
screen_is $'> 2\xe2\x88\x923' || true
keys Up
screen_is '> 1+1' || true
keys Enter $'2\xe2\x88\x923' Enter $'10\xc3\xb72' Enter
screen_is $'> 1+1\n2\n> 2\xe2\x88\x923\nWrong Format @ 2\xe2\x88\x923, must be a symbol before numbers\n\n> 10\xc3\xb72\nWrong Format @ 10\xc3\xb72, must be a symbol before numbers\n\n>'
check_state=$?
keys C-d
check "characters beyond ASCII at a UTF-8 prompt" 1 "$([[ $check_state == 0 ]] && echo ok)"

# --no-history neither reads nor adds to it.
cp "$history_file" "$work/history.before"
start "$cli --no-history"
screen_is '>' || true
keys Up '1+1' Enter
screen_is $'> 1+1\n2\n>' || true
keys C-d
ended_with 0
check "--no-history leaves the history alone" 0 "$(cmp -s "$history_file" "$work/history.before" && echo ok)"

# "Keep history between runs" switched off in the window: the prompt neither reads nor adds
# to the history file.
mkdir -p "${settings_file%/*}"
printf '[History]\nKeepBetweenRuns=false\n' >"$settings_file"
cp "$history_file" "$work/history.before"
start "$cli"
screen_is '>' || true
keys Up '1+1' Enter
screen_is $'> 1+1\n2\n>' || true
keys C-d
ended_with 0
check "the window's switch turns the history off" 0 "$(cmp -s "$history_file" "$work/history.before" && echo ok)"
rm "$settings_file"

echo "$passes passed, $failures failed"
[[ $failures == 0 ]]
