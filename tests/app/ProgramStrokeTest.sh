#!/usr/bin/env bash
# The built program on the host with the simulated tablet: two scripted monitors, HOME and
# STYLORA_REGISTRY_DIR in a temporary folder, the offscreen platform, STYLORA_TRACE_OUTPUT=1
# and STYLORA_SIMULATED_TABLET fed a stroke with one line that is not hex put in. The program's
# "vhid" lines on standard error must equal the expected ones (penroad's for that stroke and
# those monitors), the line that is not hex must be logged and skipped, and the pointer must
# end where the last report that moves it puts it. A second run stops the stroke before the pen
# leaves, so that the pointer stays where the pen was.
# Usage: ProgramStrokeTest.sh <program> <stroke.hex> <expected> <desktop width> <desktop height>
set -uo pipefail
program=$1 stroke=$2 expected=$3 desktopWidth=$4 desktopHeight=$5
screens=1920x1080+0+0,2560x1440+1920+0
tmp=$(mktemp -d)
pid=
cleanup() {
  [[ -n $pid ]] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; [[ -f $run/err ]] && { echo "--- standard error:"; cat "$run/err"; }; exit 1; }

# The position the pointer ends at: the last absolute-pointer report (09), or pen report
# (05, 08) in range (bit 0x10), scaled from 0..32767 onto the desktop.
pointerAfter() {
  awk -v w="$desktopWidth" -v h="$desktopHeight" '
    function hex(s) { return (index("0123456789abcdef", substr(s, 1, 1)) - 1) * 16 + index("0123456789abcdef", substr(s, 2, 1)) - 1 }
    function place(v, n) { p = int(v * n / 32767); return p > n - 1 ? n - 1 : p }
    $2 == "09" || (($2 == "05" || $2 == "08") && int(hex($3) / 16) % 2 == 1) {
      x = hex($4) + 256 * hex($5); y = hex($6) + 256 * hex($7); moved = 1 }
    END { if (moved) print place(x, w), place(y, h) }' "$1"
}

# runCase <name> <stroke file> <file of the vhid lines wanted>
runCase() {
  local name=$1 input=$2 wantFile=$3
  run=$tmp/$name
  mkdir -p "$run/home" "$run/registry" "$run/tmp"
  HOME=$run/home STYLORA_REGISTRY_DIR=$run/registry TMPDIR=$run/tmp QT_QPA_PLATFORM=offscreen STYLORA_SCREENS=$screens \
  STYLORA_SIMULATED_TABLET=$input STYLORA_TRACE_OUTPUT=1 \
    "$program" >/dev/null 2>"$run/err" &
  pid=$!
  local want wantX wantY got last i
  want=$(wc -l <"$wantFile")
  read -r wantX wantY < <(pointerAfter "$wantFile")
  [[ -n ${wantX:-} ]] || fail "$name: no report in $wantFile moves the pointer"
  # Wait (at most 50 s: sanitizer builds start slowly) for every report and the last move.
  for ((i = 0; i < 500; i++)); do
    kill -0 "$pid" 2>/dev/null || fail "$name: the program ended early"
    got=$(grep -c '^vhid' "$run/err")
    last=$(grep '^pointer' "$run/err" | tail -n 1)
    (( got >= want )) && [[ $last == "pointer $wantX $wantY" ]] && break
    sleep 0.1
  done
  kill "$pid"
  wait "$pid" 2>/dev/null
  pid=
  grep '^vhid' "$run/err" >"$run/got"
  diff -u "$wantFile" "$run/got" >"$run/diff" || fail "$name: the vhid lines differ:$(echo; cat "$run/diff")"
  last=$(grep '^pointer' "$run/err" | tail -n 1)
  [[ $last == "pointer $wantX $wantY" ]] || fail "$name: the pointer ended at '${last#pointer }', expected '$wantX $wantY'"
  echo "$name: $want vhid lines as penroad prints them, the pointer at $wantX $wantY"
}

grep '^vhid' "$expected" >"$tmp/want"
(( $(wc -l <"$tmp/want") > 1 )) || fail "$expected holds too few vhid lines"

badLine='zz this is not hex'
# The line that is not hex goes after the first report.
awk -v bad="$badLine" '{ print } /^[0-9a-fA-F]/ && !done { print bad; done = 1 }' "$stroke" >"$tmp/stroke.hex"
badNumber=$(grep -n -m1 -F "$badLine" "$tmp/stroke.hex" | cut -d: -f1)
runCase whole "$tmp/stroke.hex" "$tmp/want"
log=$(find "$run/home" -name log.txt | head -n 1)
[[ -n $log ]] || fail "the program wrote no log"
# Each scripted monitor is enumerated once at start.
(( $(grep -c 'phy screen' "$log") == 2 )) || fail "expected two \"phy screen\" lines: $(grep 'phy screen' "$log")"
grep -qF "line $badNumber of $tmp/stroke.hex is not a report in hex, skipped: \"$badLine\"" "$log" \
  || fail "the line that is not hex was not logged: $(cat "$log")"

# Without the leaving reports (the stroke's last lines, which give the last vhid line once).
leaving=$(grep -c -i '^02 c0' "$stroke")
(( leaving > 0 )) || fail "$stroke has no leaving report"
head -n "-$leaving" "$stroke" >"$tmp/inrange.hex"
head -n -1 "$tmp/want" >"$tmp/want-inrange"
runCase inrange "$tmp/inrange.hex" "$tmp/want-inrange"
