#!/usr/bin/env bash
# The console front end as users meet it: exact standard output, standard error and exit status.
set -u
cli="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
passes=0

# check NAME EXPECTED_STATUS EXPECTED_STDOUT EXPECTED_STDERR -- COMMAND...
check() {
    local name=$1 status=$2 out=$3 err=$4
    shift 5
    "$@" >"$work/out" 2>"$work/err"
    local got=$?
    if [[ $got != "$status" || "$(cat "$work/out"; echo .)" != "$out." || "$(cat "$work/err"; echo .)" != "$err." ]]; then
        failures=$((failures + 1))
        echo "FAIL: $name (status $got, expected $status)"
        echo "--- stdout:"; cat -A "$work/out"; echo "--- expected:"; printf '%s' "$out" | cat -A; echo
        echo "--- stderr:"; cat -A "$work/err"; echo "--- expected:"; printf '%s' "$err" | cat -A; echo
    else
        passes=$((passes + 1))
    fi
}

piped() { printf "$1" | "$cli" "${@:2}"; }

check "arguments, Ans carried" 0 $'6\n36\n35\n' '' -- "$cli" '2*3' 'ans*ans' 'Ans-1'
check "formulas that begin with signs" 0 $'-2\n3\n' '' -- "$cli" '-5+3' '--3'
check "-- ends the options" 0 $'7\n' '' -- "$cli" -- '7'
check "lines with LF, CR LF and no last terminator" 0 $'8.5\n10\n0.5\n' '' -- piped 'sin30+2^3\n5c2\r\nsin 30'
check "empty line: no answer, Ans empty" 1 $'6\n\n1\n' '' -- piped '2*3\n\nans+1\n'
check "no input at all" 0 '' '' -- piped ''
check "message at the moment it is shown" 1 $'\n5\n' $'Wrong Format @ 5, must be a symbol before numbers\n' -- piped '5 5\n2+3\n'
check "CR LF inside a message becomes a newline" 1 $'\n' $'Error!\nNo ")"\n' -- "$cli" '2)+(3'
check "division by zero" 0 $'0\n' $'/ 0 Error\n' -- "$cli" '1/0'
check "exponent answers feed the next formula" 0 $'1.52415776390794E+15\n1.52415776390794E15\n1E-05\n2E-05\n' '' -- "$cli" '12345678*123456789' 'ans' '1/100000' 'ans*2'
check "no number is made up" 1 $'\n' $'Error during calculation: the result is infinite or too large for the calculator\n' -- "$cli" '1e200*1e200'
check "--formulas needs a file" 2 '' "$("$cli" --formulas 2>&1 >/dev/null)"$'\n' -- "$cli" --formulas
check "missing formula file" 2 '' $'quorvane-cli: cannot read the formula file '"$work"$'/none.dat: no such file\n' -- "$cli" --formulas "$work/none.dat" '1'

printf 'x^2+1\r\n\r\nf(1,x)*2\r\n1/0\r\n' >"$work/f.dat"
check "stored formulas from --formulas" 0 $'10\n0\n20\n4\n' '' -- "$cli" --formulas "$work/f.dat" 'f(1,3)' 'f(2,5)' 'f(3,3)' 'f(1,-2,0)-1'
check "a stored formula that divides by zero" 1 $'\n' $'/ 0 Error\n' -- "$cli" --formulas "$work/f.dat" 'f(4,0)+1'
mkdir "$work/folder.dat"
check "a folder is no formula file" 2 '' $'quorvane-cli: cannot read the formula file '"$work"$'/folder.dat: no such file\n' -- "$cli" --formulas "$work/folder.dat" '1'
check "--version" 0 $'quorvane-cli 1.05\n' '' -- "$cli" --version

echo "$passes passed, $failures failed"
[[ $failures == 0 ]]
