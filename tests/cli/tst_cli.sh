#!/usr/bin/env bash
# The console front end as users meet it: exact standard output, standard error and exit status.
set -u
cli="$1"
# The version as the generated header quorvane/version.h holds it, the one the program prints.
version=$(sed -n 's/^inline constexpr const char \*kQuorvaneVersion = "\(.*\)";$/\1/p' "$2")
[[ -n $version ]] || { echo "FAIL: no version in $2"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
passes=0
# The Windows program runs under wine: QUORVANE_RUNNER runs it, QUORVANE_PROGRAM is its .exe, of
# which copies are made, and the paths it finds itself it names as Windows does (Z: is /).
runner="${QUORVANE_RUNNER:-}"
program="${QUORVANE_PROGRAM:-$cli}"
# copy_program FOLDER: a copy of the program in FOLDER, which $copied then runs.
copy_program() {
    if [[ -n $runner ]]; then
        cp "$program" "$1/quorvane-cli.exe"
        copied=$(mktemp "$work/run-XXXXXX")
        printf '#!/bin/sh\nexec "%s" "%s" "$@"\n' "$runner" "$1/quorvane-cli.exe" >"$copied"
        chmod +x "$copied"
    else
        cp "$cli" "$1/"
        copied="$1/quorvane-cli"
    fi
}
shown() {
    if [[ -n $runner ]]; then
        local path
        path=$(realpath -m "$1")
        printf 'Z:%s' "${path//\//\\}"
    else
        printf '%s' "$1"
    fi
}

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
check "an answer that came with a message" 1 $'0\n' $'/ 0 Error\n' -- "$cli" '1/0'
check "exponent answers feed the next formula" 0 $'1.52415776390794E+15\n1.52415776390794E15\n1E-05\n2E-05\n' '' -- "$cli" '12345678*123456789' 'ans' '1/100000' 'ans*2'
check "no number is made up" 1 $'\n' $'Error during calculation: the result is infinite or too large for the calculator\n' -- "$cli" '1e200*1e200'
usage_hint=$'Try \'quorvane-cli --help\' for more information.\n'
check "--formulas needs a file" 2 '' $'quorvane-cli: --formulas needs a FILE\n'"$usage_hint" -- "$cli" --formulas
check "--formulas= needs a file" 2 '' $'quorvane-cli: --formulas needs a FILE\n'"$usage_hint" -- "$cli" --formulas= 1
for option in --frmulas --formulasx --Help --version2; do
    check "unknown option $option" 2 '' "quorvane-cli: unknown option '$option'"$'\n'"$usage_hint" -- "$cli" "$option" 1
done
check "after the first formula nothing is an option" 1 $'1\n\n' $'Wrong Format @ HELP, must be a symbol before numbers\n' -- "$cli" 1 --help
check "missing formula file" 2 '' $'quorvane-cli: cannot read the formula file '"$work"$'/none.dat: no such file\n' -- "$cli" --formulas "$work/none.dat" '1'

printf 'x^2+1\r\n\r\nf(1,x)*2\r\n1/0\r\n' >"$work/f.dat"
check "stored formulas from --formulas" 0 $'10\n0\n20\n4\n' '' -- "$cli" --formulas "$work/f.dat" 'f(1,3)' 'f(2,5)' 'f(3,3)' 'f(1,-2,0)-1'
check "a stored formula that divides by zero" 1 $'\n' $'/ 0 Error\n' -- "$cli" --formulas "$work/f.dat" 'f(4,0)+1'
{ for _ in $(seq 100); do printf '\r\n'; done; printf '7\r\n'; } >"$work/long.dat"
check "text past the last slot: a message of the program's own" 1 $'0\n' 'quorvane-cli: "'"$work"'/long.dat" has text after its line 100 (first on line 101). Only lines 1 to 100 were loaded; the rest will not be kept when the formulas are next saved.'$'\n' -- "$cli" --formulas "$work/long.dat" 'f(100,1)'
mkdir "$work/folder.dat"
check "a folder is no formula file" 2 '' $'quorvane-cli: cannot read the formula file '"$work"$'/folder.dat: it is a folder, not a file\n' -- "$cli" --formulas "$work/folder.dat" '1'
check "--version" 0 "quorvane-cli $version"$'\n' '' -- "$cli" --version
check "-V" 0 "quorvane-cli $version"$'\n' '' -- "$cli" -V
help_text=$("$cli" --help; echo .)
check "-h is --help" 0 "${help_text%.}" '' -- "$cli" -h
check "--help starts with the usage" 0 $'Usage: quorvane-cli [--formulas FILE] [--no-history] [FORMULA ...]\n' '' -- eval '"$cli" --help | head -1'

check "--explain a code" 0 $'ErrorCode #3 LOG, negative number\n' '' -- "$cli" --explain 3
check "--explain=CODE" 0 $'ErrorCode #7 ! function, Negative number or Not a integer\n' '' -- "$cli" --explain=7
for code in 0 8 -2; do
    check "--explain $code: no such code" 2 '' "ErrorCode #$code not in library"$'\n' -- "$cli" --explain "$code"
done
for code in x 3.5 '' 99999999999; do
    check "--explain '$code': no code" 2 '' $'quorvane-cli: --explain needs an error code, a whole number such as 3\n'"$usage_hint" -- "$cli" --explain "$code"
done
check "--explain takes nothing after its code" 2 '' $'quorvane-cli: --explain takes one CODE and nothing after it, not \'4\'\n'"$usage_hint" -- "$cli" --explain 3 4
check "--explain with --table" 2 '' $'quorvane-cli: --explain cannot be used with --table\n'"$usage_hint" -- "$cli" --explain 3 --table 0:1:1 X
check "--explain needs its code" 2 '' $'quorvane-cli: --explain needs an error code, a whole number such as 3\n'"$usage_hint" -- "$cli" --explain

# Faults of the surroundings: each one is reported and shows in the exit status.
check "a full disk" 1 '' $'quorvane-cli: cannot write to standard output: No space left on device\n' -- eval '"$cli" 1 2 >/dev/full'
check "a closed standard output" 1 '' $'quorvane-cli: cannot write to standard output: Bad file descriptor\n' -- eval '"$cli" 1 >&-'
check "--version to a full disk" 1 '' $'quorvane-cli: cannot write to standard output: No space left on device\n' -- eval '"$cli" --version >/dev/full'
check "--explain to a full disk" 1 '' $'quorvane-cli: cannot write to standard output: No space left on device\n' -- eval '"$cli" --explain 3 >/dev/full'
check "--explain to a closed standard output" 1 '' $'quorvane-cli: cannot write to standard output: Bad file descriptor\n' -- eval '"$cli" --explain 3 >&-'
# Windows starts no program with a folder as its input.
[[ -n $runner ]] || check "a folder on standard input" 2 '' $'quorvane-cli: cannot read standard input: Is a directory\n' -- eval '"$cli" <"$work"'
seq 1 200000 >"$work/many"
check "a reader that leaves early" 0 $'1\n' '' -- eval '"$cli" <"$work/many" | head -1'
check "a reader that leaves early, SIGPIPE ignored" 1 '' '' -- eval '( (trap "" PIPE; "$cli" <"$work/many"; echo $? >"$work/status") | head -0; exit "$(cat "$work/status")")'

# The default data file lies beside the program, so a copy of it gets its own.
mkdir "$work/bin"
copy_program "$work/bin"
own=$copied
default="$work/bin/Quorvane-Formula.dat"
mkdir "$default"
check "a folder as the default data file" 1 $'0\n4\n' 'quorvane-cli: cannot read the formula file '"$(shown "$default")"': it is a folder, not a file; the stored formulas are empty for this run'$'\n' -- "$own" 'f(1,2)' '2+2'
rmdir "$default"
truncate -s 65M "$default"
check "an overlarge default data file" 1 $'0\n4\n' 'quorvane-cli: cannot read the formula file '"$(shown "$default")"': it is larger than 64 MB, far more than 100 formulas need; the stored formulas are empty for this run'$'\n' -- "$own" 'f(1,2)' '2+2'
rm "$default"
printf 'x*2\r\n' >"$default"
check "the default data file" 0 $'6\n' '' -- "$own" 'f(1,3)'
{ printf 'x*2\r\n'; for ((line = 2; line <= 101; ++line)); do printf '%d\r\n' "$line"; done; } >"$default"
check "text past the last slot of the default data file" 1 $'6\n' 'quorvane-cli: "'"$(shown "$default")"'" has text after its line 100 (first on line 101). Only lines 1 to 100 were loaded; the rest will not be kept when the formulas are next saved.'$'\n' -- "$own" 'f(1,3)'
rm "$default"
check "nothing is created beside the program" 0 "$(basename "$(ls "$work/bin")")"$'\n' '' -- eval '"$own" 1 >/dev/null; ls -A "$work/bin"'

# A program in a folder the user may not write saves into the user's data folder, but reads the
# data file lying beside it until the user has one there. Tests run as root, whom folder modes
# do not bind, so the program runs as nobody.
if [[ -n $runner ]]; then
    # On Windows the folder's access list decides (wine gives one from the folder's mode), and
    # the user's data folder is the application data of wine's user.
    installed="$work/installed"
    mkdir -p "$installed/bin"
    copy_program "$installed/bin"
    printf 'x*10+y\r\n' >"$installed/bin/Quorvane-Formula.dat"
    chmod 555 "$installed/bin"
    app_data=$("$runner" cmd /c 'echo %APPDATA%' | tr -d '\r')
    user_folder=$("$runner" winepath -u "$app_data\\Quorvane" | tr -d '\r')
    user_file="$app_data\\Quorvane\\Quorvane-Formula.dat"
    rm -rf "$user_folder"
    check "a data file beside a read-only program" 0 $'23\n' 'quorvane-cli: The stored formulas were read from "'"$(shown "$installed/bin/Quorvane-Formula.dat")"'", beside the program, whose folder you may not write. From now on they are saved to "'"$user_file"'"; the file beside the program is left as it is.'$'\n' -- "$copied" 'f(1,2,3)'
    check "the user's data file comes first" 0 $'6\n' '' -- eval 'mkdir -p "$user_folder" && printf "x*2\r\n" >"$user_folder/Quorvane-Formula.dat" && "$copied" "f(1,3)"'
    rm -rf "$user_folder"
    chmod 755 "$installed/bin"
elif [[ $(id -u) == 0 ]] && command -v setpriv >/dev/null; then
    installed="$work/installed"
    mkdir -p "$installed/bin" "$installed/home"
    cp "$cli" "$installed/bin/"
    printf 'x*10+y\r\n' >"$installed/bin/Quorvane-Formula.dat"
    chmod 755 "$work" "$installed" "$installed/bin"
    chown 65534:65534 "$installed/home"
    as_nobody() { env -u XDG_DATA_HOME HOME="$installed/home" setpriv --reuid=65534 --regid=65534 --clear-groups "$@"; }
    user_file="$installed/home/.local/share/Quorvane/Quorvane-Formula.dat"
    check "a data file beside a read-only program" 0 $'23\n' 'quorvane-cli: The stored formulas were read from "'"$installed"'/bin/Quorvane-Formula.dat", beside the program, whose folder you may not write. From now on they are saved to "'"$user_file"'"; the file beside the program is left as it is.'$'\n' -- as_nobody "$installed/bin/quorvane-cli" 'f(1,2,3)'
    check "the user's data file comes first" 0 $'6\n' '' -- eval 'mkdir -p "${user_file%/*}" && printf "x*2\r\n" >"$user_file" && as_nobody "$installed/bin/quorvane-cli" "f(1,3)"'
else
    echo "note: not root, so a program folder the user may not write is not tried"
fi

# A memory limit shows that memory stays bounded, where the program can start under one (not
# with AddressSanitizer, which reserves far more address space).
limit_memory() { ulimit -v 200000; }
memory_limited=yes
if ! { (limit_memory && "$cli" --version); } >/dev/null 2>&1; then
    echo "note: no memory limits, the program cannot start under one"
    limit_memory() { :; }
    memory_limited=no
fi

# Overlong lines are refused in bounded memory, and reading goes on.
long_lines() { python3 -c "import sys; sys.stdout.write('2'*(10**7+1) + '\r\n' + '1'*10**7 + '\r\n3')"; }
check "a line over 10^7 characters" 1 $'\n1111111111\n3\n' $'quorvane-cli: line 1 is longer than 10000000 characters; it was skipped\n' -- eval '(set -o pipefail; long_lines | "$cli" | cut -c1-10)'
check "endless input without line breaks" 1 $'\n' $'quorvane-cli: line 1 is longer than 10000000 characters; it was skipped\n' -- eval '(limit_memory; head -c 100000000 /dev/zero | "$cli")'

# Formula text reaches standard error, never the terminal's control sequences.
if [[ -z $runner ]]; then
    check "control characters escaped, tab kept" 1 $'\n' $'Wrong Format @ \\x1B[31M\t\\x07\\xC2\\x9B\\x9BÄ, must be a symbol before numbers\n' -- "$cli" $'2 \e[31m\t\a\xc2\x9b\x9b\xc3\x84'
else
    # A Windows command line is UTF-16 text: a byte that is not UTF-8 cannot be handed over.
    check "control characters escaped, tab kept" 1 $'\n' $'Wrong Format @ \\x1B[31M\t\\x07\\xC2\\x9BÄ, must be a symbol before numbers\n' -- "$cli" $'2 \e[31m\t\a\xc2\x9b\xc3\x84'
fi
check "a line break inside an argument" 1 $'\n' $'Wrong Format @ 2\\x0A3, must be a symbol before numbers\n' -- "$cli" $'1 2\n3'

# --table: one line per point, X as the calculator writes it, a tab, the answer.
check "a table of X^2" 0 $'-2\t4\n-1\t1\n0\t0\n1\t1\n2\t4\n' '' -- "$cli" --table -2:2:1 'X^2'
check "a step that reaches TO within rounding" 0 $'0.8\t0.8\n0.9\t0.9\n1\t1\n' '' -- eval '"$cli" --table 0:1:0.1 x | tail -3'
check "small steps in exponent form" 0 $'0\t0\n1E-05\t2E-05\n2E-05\t4E-05\n' '' -- "$cli" --table=0:0.00002:0.00001 'x*2'
check "points without an answer" 1 $'-1\t\n0\t\n1\t0\n' $'quorvane-cli: 2 of 3 points have no answer. First message, at X=-1: ErrorCode #3 LOG, negative number\n' -- "$cli" --table -1:1:1 'log x'
check "a division by zero is a point without an answer" 1 $'0\t\n1\t1\n' $'quorvane-cli: 1 of 2 points has no answer. First message, at X=0: / 0 Error\n' -- "$cli" --table 0:1:1 '1/x'
check "a stored formula tabulated" 0 $'0\t1\n1\t2\n2\t5\n' '' -- "$cli" --formulas "$work/f.dat" --table 0:2:1 'f(1,X)'
# X is FROM + k*STEP as a decimal: no row drifts, and a pole at 0.1 is met.
check "rows on the decimals typed" 0 $'0\t0\n0.1\t1\n0.2\t2\n' '' -- eval '"$cli" --table -10:10:0.1 "X*10" | sed -n 101,103p'
check "a pole at a typed decimal" 1 $'0\t-10\n0.1\t\n0.2\t10\n' $'quorvane-cli: 1 of 201 points has no answer. First message, at X=0.1: / 0 Error\n' -- eval '(set -o pipefail; "$cli" --table -10:10:0.1 "1/(X-0.1)" | sed -n 101,103p)'
check "TO a millionth past the last step" 0 $'9999.9\t9999.9\n10000\t10000\n' '' -- eval '"$cli" --table 0:10000.000001:0.1 x | tail -2'
check "where X's digits join the text around it" 0 $'-2\t5\n-1\t2\n0\t1\n1\t0\n2\t-3\n' $'quorvane-cli: All 5 points have an answer. At 2 points X\'s digits join the text around it: at X=-2, 1-X^2 reads 1--2^2 = 5; with X as one number, (X), it is -3.\n' -- "$cli" --table -2:2:1 '1-X^2'
# Rows are written as they are worked out: a million rows in little memory, the first at once.
check "a million rows in bounded memory" 1 $'0\t\n' $'quorvane-cli: 1000000 of 1000000 points have no answer. First message, at X=-999999: ErrorCode #3 LOG, negative number\n' -- eval '(set -o pipefail; limit_memory; "$cli" --table -999999:0:1 "log x" | tail -1)'
# A row of 1,000 stored-formula calls; X stays within the calls' 16-bit values.
python3 -c "for n in (2, 3, 4): print('+'.join(['f(%d,x)' % n] * 10) + '\r')
print('x*x+1\r')" >"$work/slow.dat"
check "the first row of a long slow table at once" 0 $'0\t1000\n' '' -- eval 'timeout 60 "$cli" --formulas "$work/slow.dat" --table 0:30000:1 "f(1,X)" | head -1'
check "at most a million points" 0 $'999999\t999999\n' '' -- eval '"$cli" --table 0:999999:1 x | tail -1'
while IFS='|' read -r range why; do
    check "a bad range: $range" 2 '' "quorvane-cli: --table$why"$'\n'"$usage_hint" -- "$cli" --table "$range" x
done <<'RANGES'
0:1000000:1|: the range holds 1000001 points, more than the 1000000 a table may have
0:1:1e-16|: the step 1E-16 is below 1E-14, the smallest that gives distinct X values here
1:0:1|: the step leads away from TO
0:1:0|: the step must not be 0
0:1e-310:1e-312|: the range from 0 to 1e-310 is too narrow: X values closer than 1E-307 cannot be told apart, as numbers below it keep fewer than 15 digits
1e-320:5e-320:1e-320|: the range from 1e-320 to 5e-320 is too narrow: X values closer than 1E-307 cannot be told apart, as numbers below it keep fewer than 15 digits
-1e308:1e308:1e306|: the range from -1e308 to 1e308 is too wide: its width is beyond the largest number the calculator holds (about 1.8E+308)
1:2| wants FROM:TO:STEP, three numbers separated by colons, such as -2:2:1
a:1:1|: 'a' is not a number
RANGES
check "--table needs one formula" 2 '' $'quorvane-cli: --table needs exactly one FORMULA\n'"$usage_hint" -- "$cli" --table 0:1:1 x 1

# --points: one line per point in X order, the kind, X (a gap's first and last), the answer.
check "the points of X^2-2" 0 $'zero\t-1.4142135623731\t1.02140518265514E-14\nminimum\t0\t-2\nzero\t1.4142135623731\t1.02140518265514E-14\n' '' -- "$cli" --points -10:10 'X^2-2'
log3='Error during calculation ErrCode #3 Please right click on blank space of the main form for help'
check "a gap and its first message" 1 $'gap\t-10\t0\t'"$log3"$'\nzero\t1\t0\n' '' -- "$cli" --points -10:10 'LOG X'
check "a pole without an answer at its X" 1 $'pole\t0\t/ 0 Error\n' '' -- "$cli" --points=-3:3 '1/X'
check "poles with answers" 0 $'pole\t-90\t2.61194216073562E+15\nzero\t0\t0\npole\t90\t-2.61194216073562E+15\n' '' -- "$cli" --points -100:100 'tan(X)'
check "a stored formula's points" 0 $'jump\t-1.5\t3\nzero\t-1\t0\njump\t-0.5\t-1\njump\t0.5\t-1\nzero\t1\t0\njump\t1.5\t3\n' '' -- "$cli" --formulas "$work/f.dat" --points -2:2 'f(1,X)-2'
check "a formula without points" 0 '' '' -- "$cli" --points 0:1 5
check "a formula that never answers" 1 $'gap\t0\t1\tWrong Format @ 2, must be a symbol before numbers\n' '' -- "$cli" --points 0:1 '1 2'
check "two zeros within a grid step" 0 $'zero\t0.5001\t0\nminimum\t0.50025\t-2.24999999999949E-08\nzero\t0.5004\t0\n' '' -- "$cli" --points -2:2 '(X-0.5001)*(X-0.5004)'
code1='Error during calculation ErrCode #1 Please right click on blank space of the main form for help'
check "a pole beside a one-point gap, no jump before a pole" 1 $'gap\t90\t90\t'"$code1"$'\npole\t90.00000010284\t1.63312393531954E+16\nmaximum\t180\t-1\npole\t270.00000030852\t-932944223816796\n' '' -- "$cli" --points 0:360 'sec(X)'
check "a curve too fast for its grid" 0 $'zero\t0\t0\n' $'quorvane-cli: the range from -1000000 to 1000000 is too wide to list every point of sin(X*10^6); a narrower range lists them\n' -- "$cli" --points -1e6:1e6 'sin(X*10^6)'
while IFS='|' read -r range why; do
    check "a bad --points range: $range" 2 '' "quorvane-cli: --points$why"$'\n'"$usage_hint" -- "$cli" --points "$range" x
done <<'RANGES'
1:2:3| wants FROM:TO, two numbers separated by a colon, such as -10:10
-10| wants FROM:TO, two numbers separated by a colon, such as -10:10
a:1|: 'a' is not a number
1:|: '' is not a number
1:1|: FROM must be less than TO
2:1|: FROM must be less than TO
-1e308:1e308|: the range from -1e308 to 1e308 is too wide: its width is beyond the largest number the calculator holds (about 1.8E+308)
0:1e-310|: the range from 0 to 1e-310 is too narrow: X values closer than 1E-307 cannot be told apart, as numbers below it keep fewer than 15 digits
-1e-320:1e-320|: the range from -1e-320 to 1e-320 is too narrow: X values closer than 1E-307 cannot be told apart, as numbers below it keep fewer than 15 digits
1:1.000000000000001|: the range from 1 to 1.000000000000001 is too narrow: X values closer than 1E-14 are written alike, so they cannot be told apart
RANGES
check "--points needs a range" 2 '' $'quorvane-cli: --points needs a range FROM:TO\n'"$usage_hint" -- "$cli" --points
check "--points needs one formula" 2 '' $'quorvane-cli: --points needs exactly one FORMULA\n'"$usage_hint" -- "$cli" --points 0:1 x 1
check "--points is not --explain" 2 '' $'quorvane-cli: --explain cannot be used with --points\n'"$usage_hint" -- "$cli" --explain 3 --points 0:1
check "--points is not --table" 2 '' $'quorvane-cli: --points and --table cannot be used together\n'"$usage_hint" -- "$cli" --table 0:1:1 --points 0:1 x

# Out of memory: the answers so far, a message naming the line, status 1.
if [[ $memory_limited == yes ]]; then
    # The comma in front leaves the formula to the stages, which hold every token at once.
    many_terms() { python3 -c "import sys; sys.stdout.write('2+3\n' + ',' + '1+'*4999999 + '1\n7\n')"; }
    check "out of memory" 1 $'5\n' $'quorvane-cli: out of memory working out line 2; stopped there\n' -- eval 'many_terms | (limit_memory; "$cli")'
fi

echo "$passes passed, $failures failed"
[[ $failures == 0 ]]
