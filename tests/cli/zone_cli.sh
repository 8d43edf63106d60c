#!/usr/bin/env bash
# tarvik-zone as a geodesist uses it in a shell: arguments, tables, files and pipes with bad
# lines, and what it says and returns. Every case runs the real program.
#   zone_cli.sh PROGRAM CHECKER [EMULATOR...]
# With an emulator (Wine, for the Windows build) the program is started through it, and lines
# end with CR LF.
set -uo pipefail
program=$1 checker=$2
data=$(cd "$(dirname "${BASH_SOURCE[0]}")/data" && pwd)
support=$(cd "$(dirname "${BASH_SOURCE[0]}")/../support" && pwd)
shift 2
runner=("$@")
windows=0
[ ${#runner[@]} -gt 0 ] && windows=1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1   # relative names: a Windows program reads them under Wine too

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# Under Wine a program now and then loses its connection to Wine's server before it runs ("wine
# client error: ... Connection reset by peer", when it meets a server that is just ending): Wine's
# fault, not the program's, and that run is made again (here and at the console below). Nothing of
# the program ran then, so its input is still unread.
# run ERRFILE COMMAND...: runs COMMAND through the emulator, with the variables of ZONE_ENV
# ("LC_ALL=de_DE.UTF-8") in its environment, its standard error in ERRFILE.
run() {
  local errors=$1 try status
  shift
  for try in 1 2 3; do
    env ${ZONE_ENV:-} "${runner[@]}" "$@" 2>"$errors"
    status=$?
    grep -q '^wine client error' "$errors" || break
  done
  return "$status"
}
# zone ARGS...: runs the program with the file ZONE_INPUT (none by default) as standard input;
# its output (line ends made LF) in $out, standard error in $err, exit status in $status.
zone() {
  run err.txt "$program" "$@" >raw.out <"${ZONE_INPUT:-/dev/null}"
  status=$?
  out=$(sed 's/\r$//' raw.out)
  err=$(sed 's/\r$//' err.txt)
}
expect() {  # WHAT EXPECTED ACTUAL
  [ "$2" = "$3" ] || fail "$1: expected [$2], got [$3]"
}
column() { cut -f "$1" <<<"$out"; }

# Latitudes as arguments, each form read, every result on its line.
zone 52.5 -33.87 "52°30'15.5\"N" "S 33 52 10.25"
expect "arguments: status" 0 "$status"
expect "arguments: latitudes" $'52.5\n-33.87\n52.504305555555554\n-33.86951388888889' "$(column 1)"
expect "arguments: nothing said" "" "$err"

# The latitude column of a file: a latitude already written as the run writes its double is that
# text, any other form is written anew, rounded to the run's digits.
printf '%s\n' 0.0001 -0 52.50 +52.5 .5 90 0.001 1e1 " 45" 12.345678 >forms.txt
for digits_latitudes in "|1E-04 -0 52.5 52.5 0.5 90 0.001 10 45 12.345678" \
    "--digits 15|0.0001 -0 52.5 52.5 0.5 90 0.001 10 45 12.345678" \
    "--digits 17|0.0001 -0 52.5 52.5 0.5 90 0.001 10 45 12.345677999999999"; do
  digits=${digits_latitudes%%|*}
  # shellcheck disable=SC2086
  zone $digits -i forms.txt
  expect "latitude forms ($digits)" "${digits_latitudes#*|}" "$(column 1 | tr '\n' ' ' | sed 's/ $//')"
done

# A table in exact decimal steps, with a header.
zone --from 0 --to 1 --step 0.1 --header
expect "table: latitudes" $'phi_deg\n0\n0.1\n0.2\n0.3\n0.4\n0.5\n0.6\n0.7\n0.8\n0.9\n1' "$(column 1)"
zone --from 0 --to 90 --step 15 --digits 15
expect "table: psi with 15 digits" $'0\n14.904353985708\n29.8341338573315\n44.8081538082391\n59.8335775494971\n74.9037976716365\n90' "$(column 2)"

# A file with a byte-order mark, CR LF line ends, a comment, a blank line and bad lines: every
# line keeps its place, the bad ones as their own text with empty cells.
printf '\xEF\xBB\xBF# survey 7\r\n52.5\r\n\r\n52d3x\r\n45\r\n1e400\r\n' >lat.txt
zone -i lat.txt
expect "file: status" 1 "$status"
expect "file: lines" $'# survey 7\n52.5\t52.314530031562256\t201950198275512.3\n\n52d3x\t\t\n45\t44.80815380823915\t179891848397839.56\n1e400\t\t' "$out"
expect "file: messages" $'tarvik-zone: lat.txt:4: "52d3x" is not a latitude: unexpected "x"\ntarvik-zone: lat.txt:6: "1e400" is not a latitude: it is out of range' "$err"
ZONE_INPUT=lat.txt zone --strict
expect "strict: status" 1 "$status"
expect "strict: stops at the first bad line" $'# survey 7\n52.5\t52.314530031562256\t201950198275512.3' "$out"
expect "strict: message" 'tarvik-zone: (standard input):4: "52d3x" is not a latitude: unexpected "x"' "$err"

# One column of a CSV file; the other columns pass through as they were written.
printf 'station,lat,height\r\nA,"52,5",3\r\n"B ""north""",45,1\r\nC\r\n' >stations.csv
zone -i stations.csv --csv --column 2 --header
expect "csv: status" 1 "$status"
expect "csv: lines" $'station,lat,height,psi_deg,z_m2\nA,"52,5",3,,\n"B ""north""",45,1,44.80815380823915,179891848397839.56\nC,,' "$out"
ZONE_ENV=LC_ALL=de_DE.UTF-8 zone -i stations.csv --csv --column 2 --header --locale
expect "csv, locale: the decimal comma read and written" 'A,"52,5",3,"52,314530031562256","201950198275512,3"' \
  "$(sed -n 2p <<<"$out")"
ZONE_ENV=LC_ALL=de_DE.UTF-8 zone --locale 52,5
expect "locale: tab-separated" $'52,5\t52,314530031562256\t201950198275512,3' "$out"

# A line longer than 64 KiB is named and passed over; the lines after it are read.
{ echo 30; head -c 70000 /dev/zero | tr '\0' 7; echo; echo 60; } >long.txt
zone -i long.txt
expect "long line: status" 1 "$status"
expect "long line: placeholder" $'\t\t' "$(sed -n 2p <<<"$out")"
expect "long line: next line" 60 "$(sed -n 3p <<<"$out" | cut -f 1)"
expect "long line: message" 'tarvik-zone: long.txt:2: the line is longer than 65536 bytes' "$err"

# Empty input: no output, success.
: >empty.txt
zone -i empty.txt
expect "empty: status" 0 "$status"
expect "empty: output" "" "$out"

# The other quantities, each the exact value rounded (the values from MPFR, tests/support/MpfrAreas.h):
# a band and its reverse, whose hand-made difference z(60.0001) - z(60) would be 223750512.90625.
zone --band --header 60 60.0001 60.0001 60
expect "band: lines" $'phi1_deg\tphi2_deg\tband_m2\n60\t60.0001\t223750512.90712214\n60.0001\t60\t-223750512.90712214' "$out"
zone --band --digits 15 60 60.0001
expect "band: 15 digits" $'60\t60.0001\t223750512.907122' "$out"
# A grid's row areas: the neighbouring parallels of a table of 1/120 degree, each the double nearest
# its multiple of 1/120, one cell of 1/120 degree of longitude each.
zone --from -90 --to 90 --step 1/120 --longitude-step 1/120 --header
expect "grid rows: status" 0 "$status"
expect "grid rows: count" 21601 "$(wc -l <<<"$out" | tr -d ' ')"
expect "grid rows: header" $'phi1_deg\tphi2_deg\tcell_m2' "$(sed -n 1p <<<"$out")"
expect "grid rows: at the equator" $'0\t0.008333333333333333\t854615.5868120514' "$(sed -n 10802p <<<"$out")"
expect "grid rows: mirrored" "$(sed -n 10802p <<<"$out" | cut -f 3)" "$(sed -n 10801p <<<"$out" | cut -f 3)"
# A survey file of cells, a band in fields 2 and 3 of each record: a comma that is no decimal
# separator here and a parallel beyond the pole keep their places, named.
zone -i "$data/cells.csv" --csv --band --column 2 --longitude-step 1/120 --header
expect "cells file: status" 1 "$status"
expect "cells file: lines" $'cell,south,north,note,cell_m2\nA,52,52.5,city,31656157.636564557\nB,"52,5",53,comma,\nC,89.99,90,pole,90.70185033906941\nD,-1e-9,1e-9,equator,0.20510774153872738\nE,45,91,beyond,' "$out"
expect "cells file: messages" $'tarvik-zone: '"$data"$'/cells.csv:3: "52,5" is not a latitude: "," is not the decimal separator "."\ntarvik-zone: '"$data"$'/cells.csv:6: 91 is beyond the poles (-90 to 90)' "$err"
printf '10\t20\n30\t40\t50\n5\n' >bands.txt
zone --band -i bands.txt
expect "band lines: status" 1 "$status"
expect "band lines: every line in its place" $'10\t20\t42778685649445.74\n30\t40\t50\t\n5\t' "$out"
[[ "$err" == *"bands.txt:2: the line has more than the two latitudes of a band"* ]] || fail "band lines: [$err]"
# On an ellipsoid whose half surface is beyond the largest double, a wide band is too: that line's
# failure, as its zone area is, never inf or another text.
for digits in "" "--digits 17" "--digits 15"; do
  # shellcheck disable=SC2086
  zone -a 1e200 -f 0.5 --band $digits 0 45 1e-100 1e-99
  expect "band beyond the largest double ($digits): status" 1 "$status"
  expect "band beyond the largest double ($digits): its line" $'0\t45\t' "$(head -n 1 <<<"$out")"
  [[ "$err" == *"the area from 0 to 45 is beyond the largest double"* ]] || fail "band beyond the largest double: [$err]"
done
# The authalic latitude as a column, and the inverses.
zone --authalic --header 45 -30
expect "authalic: lines" $'phi_deg\tpsi_deg\tz_m2\txi_deg\n45\t44.80815380823915\t179891848397839.56\t44.872087647824145\n-30\t-29.834133857331548\t-127060922757092.05\t-29.88932962676182' "$out"
zone --inverse-authalic --header 44.8717 90 "30 N"
expect "inverse authalic: lines" $'xi_deg\tphi_deg\n44.8717\t44.99961234887982\n90\t90\n30\t30.110917636644363' "$out"
printf 'z\n1e14\n-2.5e14\n3e14\nmuch\n' >areas.txt
zone --from-area -i areas.txt --column 1 --header
expect "from area: status" 1 "$status"
expect "from area: lines" $'z,phi_deg\n1e14\t23.183592105745976\n-2.5e14\t-78.71189965603365\n3e14\t\nmuch\t' "$(sed '1s/\t/,/' <<<"$out")"
expect "from area: messages" $'tarvik-zone: areas.txt:4: 3E+14 is beyond the zone area of the pole, 254975357060718.78 m2\ntarvik-zone: areas.txt:5: "much" is not a zone area in square metres' "$err"
ZONE_ENV=LC_ALL=de_DE.UTF-8 zone --from-area --locale --digits 5 1,5E+14
expect "from area: decimal comma" $'1,5E+14\t36,158' "$out"

# Usage errors and files that cannot be read: status 2, no output.
zone -i missing.txt -i lat.txt
expect "missing file: status" 2 "$status"
expect "missing file: no output" "" "$out"
[[ "$err" == "tarvik-zone: cannot open missing.txt: "* ]] || fail "missing file: message [$err]"
for usage in "--from 0 --to 90 --step 0" "--from 0 --to 90 --step -1" "--column 2 45" "--digits 18 45" \
             "--ellipsoid clarke 45" "-a 6378137 -f 1.5 45" "-a 6378137 -f 0 45" "-a 6378137 -f 1/1 45" \
             "-a 6378137 -f 1/0.5 45" "--bogus" "--band 1 2 3" "--band --from 0 --to 0 --step 1" \
             "--longitude-step 0 1 2" "--longitude-step 361 1 2" "--longitude-step 1/0 1 2" "--band --authalic 1 2" \
             "--from-area --from 0 --to 1 --step 1" "--inverse-authalic --from-area 1" "--from 0 --to 1 --step 1/x"; do
  read -ra words <<<"$usage"
  zone "${words[@]}"
  expect "usage error $usage" 2 "$status"
  [[ "$err" == *"Try 'tarvik-zone --help'"* ]] || fail "usage error $usage: [$err]"
done

# An ellipsoid given by its constants is the named one with the same constants.
zone --ellipsoid grs80 45 -33.87
grs80=$out
zone -a 6378137 -f 1/298.257222101 45 -33.87
expect "-a and -f as GRS80's" "$grs80" "$out"
zone --ellipsoid clarke 45
[[ "$err" == *"is none of bessel, grs80 and wgs84"* ]] || fail "unknown ellipsoid: [$err]"

# A computation that raises a floating-point flag is that line's error.
zone -a 1e300 -f 0.5 45 30
expect "overflow: status" 1 "$status"
expect "overflow: placeholders" $'45\t\t\n30\t\t' "$out"
[[ "$err" == *"argument 1: the calculation for 45 failed: floating-point overflow"* ]] || fail "overflow: [$err]"

# A write that fails is reported; a reader that goes away ends the program quietly.
if [ -w /dev/full ]; then
  run err.txt "$program" 45 >/dev/full
  status=$?
  expect "full disk: status" 1 "$status"
  [[ "$(tr -d '\r' <err.txt)" == "tarvik-zone: cannot write the output: "* ]] || fail "full disk: [$(cat err.txt)]"
fi
first=$(run err.txt "$program" --from 0 --to 90 --step 0.00001 | head -n 1 | tr -d '\r')
statuses=("${PIPESTATUS[@]}")
expect "closed pipe: first line" $'0\t0\t0' "$first"
expect "closed pipe: nothing said" "" "$(cat err.txt)"
if [ "$windows" -eq 0 ]; then
  expect "closed pipe: ended by the signal" 141 "${statuses[0]}"
fi

# Help in the user's language.
ZONE_ENV="LC_ALL=de_DE.UTF-8 LANGUAGE=" zone --help
[[ "$out" == "Aufruf: tarvik-zone"* ]] || fail "German help: [${out:0:40}]"
ZONE_ENV="LC_ALL=C.UTF-8 LANGUAGE=" zone --help
[[ "$out" == "Usage: tarvik-zone"* ]] || fail "English help: [${out:0:40}]"

# A Windows console gets Unicode text, so that its code page does not garble the degree sign.
if [ "$windows" -eq 1 ] && command -v script >/dev/null; then
  command_line=$(printf '%q ' "${runner[@]}" "$program" --help)
  for try in 1 2 3; do
    shown=$(LC_ALL=C.UTF-8 script -qc "$command_line" /dev/null </dev/null 2>/dev/null | sed 's/\x1b\[[?0-9;]*[a-zA-Z]//g')
    [[ "$shown" == *"wine client error"* ]] || break
  done
  [[ "$shown" == *"52°30'15.5\"N"* ]] || fail "the console shows the help garbled: [$(grep -a '52.30' <<<"$shown" | head -n 1)]"
fi

# A Windows console is read as the console's Unicode text: a degree sign typed at a console of any
# code page reads. (Ctrl+Z and Enter end the input at a real console; a pseudo-terminal would take
# Ctrl+Z for itself, so the input ends here with the terminal's session.)
if [ "$windows" -eq 1 ] && command -v script >/dev/null; then
  command_line=$(printf '%q ' "${runner[@]}" "$program")
  for try in 1 2 3; do
    shown=$( (sleep 3; printf "52\xc2\xb030'N\r"; sleep 3) |
             LC_ALL=C.UTF-8 timeout 60 script -qc "$command_line" /dev/null 2>/dev/null | sed 's/\x1b\[[?0-9;]*[a-zA-Z]//g' | tr -d '\r')
    [[ "$shown" == *"wine client error"* ]] || break
  done
  # The console shows the tabs as blanks.
  [[ "$shown" == *"52.5 "*" 52.314530031562256 "* ]] || fail "typed at the console: [$(grep -a '52' <<<"$shown" | head -n 3)]"
fi

# A batch file writes a double quote inside a quoted argument twice, and the C run-time splits
# the command line so: the seconds' sign of a latitude, then a second latitude.
if [ "$windows" -eq 1 ]; then
  cp "$program" zone.exe
  printf '@zone.exe "52d30'"'"'15.5""N" 45\r\n' >quoted.bat
  run err.txt cmd /c quoted.bat >raw.out
  expect "batch file: arguments as the C run-time splits them" $'52.504305555555554\n45' "$(tr -d '\r' <raw.out | cut -f 1)"
fi

# Lines end as the platform's text files do: CR LF on Windows, LF elsewhere.
zone 45 30
if [ "$windows" -eq 1 ]; then
  expect "line ends: CR LF" 2 "$(grep -c $'\r$' raw.out)"
else
  expect "line ends: LF" 0 "$(tr -cd '\r' <raw.out | wc -c)"
fi

# Every value as the computation library gives it: the published latitudes and a few thousand
# others, read back from the shortest texts.
"$support/random_latitudes.sh" >random.txt
printf '%s\n' 0 30 45 60 90 -45 -90 >>random.txt
zone -i random.txt
expect "random: status" 0 "$status"
printf '%s\n' "$out" >computed.txt
run checker.txt "$checker" computed.txt || { cat checker.txt >&2; fail "values differ from the library's"; }

# The Windows build against this machine's, when it is given (ZONE_LINUX_PROGRAM): every
# elementary function is correctly rounded in both, so the random latitudes above and the
# half-degree table give the same bits (all 17 digits) on both.
if [ "$windows" -eq 1 ]; then
  if [ -x "${ZONE_LINUX_PROGRAM:-}" ]; then
    zone --digits 17 -i random.txt
    windows_out=$out
    zone --digits 17 --from -90 --to 90 --step 0.5
    windows_out+=$'\n'$out
    linux_out=$("$ZONE_LINUX_PROGRAM" --digits 17 -i random.txt; "$ZONE_LINUX_PROGRAM" --digits 17 --from -90 --to 90 --step 0.5)
    if [ "$linux_out" != "$windows_out" ]; then
      diff <(echo "$linux_out") <(echo "$windows_out") | head -n 10 >&2
      fail "the Windows build gives other digits than the Linux build ($(diff <(echo "$linux_out") <(echo "$windows_out") | grep -c '^>') lines)"
    fi
  else
    echo "note: no Linux build of tarvik-zone to compare with (ZONE_LINUX_PROGRAM)"
  fi
fi

# Faults once found, one row each: what a line or an option must lead to.
printf '#1,52.5\n#2,45\n' >ids.csv
printf 'station,lat\nA,52.5\n' >stations2.csv
printf '52\033[31mRED\n52\xc2\x9b2J\n' >controls.txt
printf '52\xb0 30\n45\n' >latin1.txt
printf 'st\xe4tion,lat\nA,52.5\n' >latin1-header.csv
{ head -c 70000 /dev/zero | tr '\0' x; printf '\nA,52.5\n'; } >long-header.csv
mkdir folder
: >empty.csv
german=$(realpath "$data/german.csv")
unicode=$(realpath "$data/unicode-text.txt")
unicode_be=$(realpath "$data/unicode-text-be.txt")
# Each row: what | arguments | status | output (line ends LF; * alone: any) | standard error (a
# pattern; empty: nothing said). Fields are separated by " | ".
while IFS='|' read -r what words want_status want_out want_err; do
  what=${what% }; words=${words# }; words=${words% }; want_status=${want_status// /}
  want_out=${want_out# }; want_out=${want_out% }; want_err=${want_err# }
  eval "set -- $words"
  zone "$@"
  expect "$what: status" "$want_status" "$status"
  [ "$want_out" = "*" ] || expect "$what: output" "$(printf '%b' "$want_out")" "$out"
  if [ -z "$want_err" ]; then
    expect "$what: nothing said" "" "$err"
  else
    # The pattern as written in the row, its quotes taken as the shell takes them.
    eval "[[ \$err == $want_err ]]" || fail "$what: standard error [$err] is not [$want_err]"
  fi
  # No message puts a control code on the terminal.
  if printf '%s' "$err" | LC_ALL=C grep -q $'[\x01-\x08\x0b-\x1f\x7f]\|\xc2[\x80-\x9f]'; then
    fail "$what: a control code on standard error"
  fi
done <<'ROWS'
a table past the largest double | --from 1e308 --to 2e308 --step 1e307 | 2 | | *'first latitude is beyond the poles'*
a table that ends beyond the pole | --from 80 --to 100 --step 10 | 2 | | *'last latitude is beyond the poles'*
a station id with # is a record | -i ids.csv --csv --column 2 | 0 | * |
a named comment character | -i ids.csv --csv --column 2 --comment '#' | 0 | #1,52.5\n#2,45 |
the header of the first input that has one | -i empty.csv -i stations2.csv --csv --column 2 --header | 0 | * |
an escape sequence in a line | -i controls.txt | 1 | 52\033[31mRED\t\t\n52\xc2\x9b2J\t\t | *'"52\x1B[31mRED"'*'"52\xC2\x9B2J"'*
a latitude beyond the pole | 100 -90 90 | 1 | * | 'tarvik-zone: argument 1: 100 is beyond the poles (-90 to 90)'
a delimiter that numbers hold | --delimiter 5 52.5 | 2 | | *'--delimiter "5" cannot be told from the numbers'*
a delimiter that is a sign | --delimiter - 52.5 | 2 | | *'cannot be told from the numbers'*
a byte of another code page | -i latin1.txt | 1 | * | *'latin1.txt:1: byte 3 ("\xB0") is not UTF-8'*
a header not UTF-8, then a record | -i latin1-header.csv --csv --column 2 --header | 1 | st\xe4tion,lat,,\nA,52.5,52.314530031562256,201950198275512.3 | *'latin1-header.csv:1: byte 3 ("\xE4") is not UTF-8'*
a header too long, then a record | -i long-header.csv --csv --column 2 --header | 1 | ,,\nA,52.5,52.314530031562256,201950198275512.3 | *'long-header.csv:1: the line is longer than'*
a folder among the inputs | -i lat.txt -i folder -i lat.txt | 2 | | *'cannot '*' folder: '*
ROWS
zone -i ids.csv --csv --column 2
[[ "$out" == "#1,52.5,52.3145300315622"*$'\n'"#2,45,44.8081538082391"* ]] || fail "a station id with #: no result [$out]"
zone -i empty.csv -i stations2.csv --csv --column 2 --header
expect "header from the second input" "station,lat,psi_deg,z_m2" "$(sed -n 1p <<<"$out")"
zone 100 -90 90
expect "beyond the pole: the latitude keeps its place with empty cells" "$(printf '100\t\t')" "$(sed -n 1p <<<"$out")"
expect "the poles are latitudes: -90 and 90" $'-90\n90' "$(sed -n '2,3p' <<<"$out" | cut -f 1)"

# A comment character that a latitude may begin with or hold would turn such lines into comments
# without a word (--comment - would pass over every southern latitude): each is refused.
for character in 0 - + . , e E N S n s W d : "'" '"' ' ' tab; do
  zone --comment "$character" -i lat.txt
  expect "--comment \"$character\": status" 2 "$status"
  expect "--comment \"$character\": no output" "" "$out"
done
zone --comment ';' -i lat.txt
expect "--comment ';' is taken" 1 "$status"

# More inputs than a process may hold open at once (1,024 on Linux, 512 in Windows' C run-time):
# each is open only while it is read. Short names, so that the command line stays within Windows'
# 32,767 characters.
inputs=()
for i in $(seq 2000); do
  printf '%s\n' "$((i % 90))" >"$i"
  inputs+=(-i "$i")
done
# The usual limit of a shell's processes, where this one allows more.
ulimit -S -n 1024 2>/dev/null || true
zone "${inputs[@]}"
expect "2,000 inputs: status" 0 "$status"
expect "2,000 inputs: a line each" 2000 "$(grep -c . <<<"$out")"
expect "2,000 inputs: the last one read" 20 "$(tail -n 1 <<<"$out" | cut -f 1)"

# Named pipes and process substitution, as scripts feed a program: a writer that writes at once
# and goes (here before the program has opened the pipe's other end, as often happens) leaves its
# lines in the pipe, and an input opened twice would lose them and then wait for ever for a writer.
# Repeated, so that the writer's going meets every moment of the program's start; writer and
# program share one processor, as on a busy machine, where the writer often runs its write and its
# close while the program is between two opens (with a processor each, that is rare).
if [ "$windows" -eq 0 ]; then
  mkfifo pipe
  hung=0 lost=0
  one_cpu=()
  cpu=$(taskset -pc $$ 2>/dev/null | sed 's/.*: *//; s/[-,].*//') && [ -n "$cpu" ] && one_cpu=(taskset -c "$cpu")
  for i in $(seq 30); do
    ("${one_cpu[@]}" sh -c "printf '10\n20\n30\n' >pipe" &)
    [ $((i % 2)) -eq 0 ] && sleep 0.05
    timeout 10 "${one_cpu[@]}" "$program" -i pipe >fifo.out 2>fifo.err
    case $? in
      0) [ "$(cut -f 1 fifo.out | tr '\n' ' ')" = "10 20 30 " ] || lost=$((lost + 1)) ;;
      124) hung=$((hung + 1)); : <>pipe ;;  # a writer that never came: the pipe is opened and closed
      *) lost=$((lost + 1)) ;;
    esac
  done
  expect "a named pipe whose writer has gone: runs that hung" 0 "$hung"
  expect "a named pipe whose writer has gone: runs that lost lines" 0 "$lost"
  zone -i <(seq 10 10 30)
  expect "process substitution: the lines read" $'10\n20\n30' "$(column 1)"
fi

# A German spreadsheet's CSV: semicolons, decimal commas, CR LF, a word where a latitude belongs.
ZONE_ENV=LC_ALL=de_DE.UTF-8 zone -i "$german" --csv --delimiter ';' --locale --column 2 --header
expect "German CSV: status" 1 "$status"
expect "German CSV: header" "Punkt;Breite;Höhe;psi_deg;z_m2" "$(sed -n 1p <<<"$out")"
[[ "$(sed -n 2p <<<"$out")" == "A1;52,5;34,5;52,3145300315622"* ]] || fail "German CSV: [$(sed -n 2p <<<"$out")]"
[[ "$(sed -n 3p <<<"$out")" == 'B2;"45,0";12;44,8081538082391'* ]] || fail "German CSV, quoted: [$(sed -n 3p <<<"$out")]"
expect "German CSV: the word keeps its place" "C3;nördlich;1;;" "$(sed -n 4p <<<"$out")"

# A spreadsheet's Unicode text (UTF-16 with a byte-order mark, tab-separated, CR LF), written by
# Python's utf-16 codec, little- and big-endian: read as text, written as UTF-8.
for file in "$unicode" "$unicode_be"; do
  ZONE_ENV=LC_ALL=de_DE.UTF-8 zone -i "$file" --column 2 --header --locale
  expect "Unicode text: status" 1 "$status"
  expect "Unicode text: header" "$(printf 'Punkt\tBreite\tHöhe\tpsi_deg\tz_m2')" "$(sed -n 1p <<<"$out")"
  [[ "$(sed -n 2p <<<"$out")" == "$(printf "A1\t52°30'N\t34,5\t52,3145300315622")"* ]] || fail "Unicode text: [$(sed -n 2p <<<"$out")]"
  [[ "$(sed -n 3p <<<"$out")" == "$(printf 'B2\t45\t12,0\t44,8081538082391')"* ]] || fail "Unicode text: [$(sed -n 3p <<<"$out")]"
  [[ "$err" == *':4: "𝟓𝟐" is not a latitude'* ]] || fail "Unicode text: message [$err]"
done

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "every check of tarvik-zone passed"
