# What both prompt tests use, sourced by them: the console program in a terminal of its own
# under tmux, the keys typed into it, and what its screen shows. screen_wait, in tenths of a
# second, is how long screen_is waits (10 s unless the sourcing script sets it).
socket=""
sessions=0
screen_wait=${screen_wait:-100}

stop() {
    [[ -z $socket ]] || tmux -L "$socket" kill-server 2>/dev/null
    socket=""
}

# open_terminal NAME COMMAND: runs COMMAND in a fresh terminal, 200 columns by 30 lines.
open_terminal() {
    stop
    sessions=$((sessions + 1))
    socket="quorvane-$1-$$-$sessions"
    tmux -L "$socket" new-session -d -s prompt -x 200 -y 30 "$2"
}

# Waits until the screen holds exactly these lines (trailing blank ones dropped).
screen_is() {
    local expected=$1 shown
    for _ in $(seq "$screen_wait"); do
        shown=$(tmux -L "$socket" capture-pane -p -t prompt | sed -e :a -e '/^\n*$/{$d;N;ba' -e '}')
        [[ $shown == "$expected" ]] && return 0
        sleep 0.1
    done
    echo "screen:"; printf '%s\n' "$shown" | cat -A; echo "expected:"; printf '%s\n' "$expected" | cat -A
    return 1
}

keys() { tmux -L "$socket" send-keys -t prompt "$@"; }
