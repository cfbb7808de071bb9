#!/usr/bin/env bash
# The setup guide as a new user meets it, on a virtual X server (Xvfb) with one 1920 x 1080
# screen and the simulated tablet: the guide's first start in a new home, then "/mini", MANUAL
# SETUP and FINISH clicked (xdotool). Then config.xml and dialogpos.ini must map the tablet onto
# the desktop (the guide's desktop rectangle, from 0,0 to 1920,1080 with both edges: 1921 x
# 1081), the main program must have been started (from the build tree: the build puts it
# beside the guide's folder), and its traced stroke (STYLORA_TRACE_OUTPUT=1) must reach as many
# distinct positions as the main program reaches on its own with the same stroke.
# Exit status 77 (skipped) without Xvfb or xdotool.
# Usage: GuideFinishTest.sh <StyloraGuide> <Stylora> <stroke.hex> <expected vhid lines of the stroke>
set -uo pipefail
guide=$1 main=$2 stroke=$3 expected=$4
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
tmp=$(mktemp -d)
# Every program this test starts carries this in its environment (not the script itself): the
# main program that the guide starts runs in a session of its own, and is found by it.
marker="STYLORA_GUIDE_TEST_RUN=$tmp"
server=
cleanup() {
  local environ pid
  for environ in /proc/[0-9]*/environ; do
    pid=${environ#/proc/}
    pid=${pid%/environ}
    { tr '\0' '\n' <"$environ"; } 2>/dev/null | grep -qxF "$marker" && kill "$pid" 2>/dev/null
  done
  [[ -n $server ]] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() {
  {
    echo "FAIL: $*"
    for file in "$tmp"/*/err "$tmp"/guided/.config/Stylora/StylorGuidelog.txt; do
      [[ -f $file ]] && { echo "--- $file:"; tail -n 40 "$file"; }
    done
  } >&2
  exit 1
}

# On an X server Qt talks to D-Bus, whose library keeps a buffer to the end: a leak check of a
# sanitizer build leaves it out.
printf 'leak:libdbus-1.so\n' >"$tmp/leaks.supp"
lsan="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$tmp/leaks.supp"

# The virtual server; it tells its display number on descriptor 9.
Xvfb -displayfd 9 -screen 0 1920x1080x24 -nolisten tcp -noreset 9>"$tmp/display" 2>"$tmp/xvfb.err" &
server=$!
for ((i = 0; i < 200; i++)); do
  [[ $(wc -l <"$tmp/display") -ge 1 ]] && break
  kill -0 "$server" 2>/dev/null || { echo "SKIP: Xvfb did not start: $(cat "$tmp/xvfb.err")"; exit 77; }
  sleep 0.1
done
display=:$(head -n 1 "$tmp/display")
[[ $display != : ]] || fail "Xvfb told no display number"

want=$(grep -c '^vhid' "$expected")
# The position a vhid line's absolute-pointer report (09) puts the pointer at, scaled from
# 0..32767 onto the 1920 x 1080 desktop: "x y" per line, in order.
positions() {
  awk 'function hex(s) { return (index("0123456789abcdef", substr(s, 1, 1)) - 1) * 16 + index("0123456789abcdef", substr(s, 2, 1)) - 1 }
       function place(v, n) { p = int(v * n / 32767); return p > n - 1 ? n - 1 : p }
       /^vhid 09 / { print place(hex($4) + 256 * hex($5), 1920), place(hex($6) + 256 * hex($7), 1080) }' "$1"
}

# Runs a program in a new home (nothing in it, no ~/.config either; its desktop entries are
# those of <home>/share only) on the virtual display with the simulated tablet and the trace;
# its standard error goes to <home>/err.
start() {
  local home=$1
  shift
  mkdir -p "$home"
  env -u XDG_CONFIG_HOME HOME="$home" STYLORA_REGISTRY_DIR="$home/registry" TMPDIR="$home" \
      XDG_DATA_HOME="$home/share" XDG_DATA_DIRS="$home/share" DISPLAY="$display" QT_QPA_PLATFORM=xcb \
      STYLORA_SIMULATED_TABLET="$stroke" STYLORA_TRACE_OUTPUT=1 LSAN_OPTIONS="$lsan" "$marker" "$@" \
      >/dev/null 2>"$home/err" &
}

# Waits (at most 60 s: sanitizer builds start slowly) until the main program traced every
# report of the stroke and moved the pointer to where the last one puts it; prints the number
# of distinct positions the stroke reaches.
strokeTraced() {
  local err=$1 name=$2 last i
  for ((i = 0; i < 600; i++)); do
    if (( $(grep -c '^vhid' "$err") >= want )); then
      last=$(positions "$err" | tail -n 1)
      [[ -n $last && $(grep '^pointer' "$err" | tail -n 1) == "pointer $last" ]] && break
    fi
    sleep 0.1
  done
  (( i < 600 )) || fail "$name: the stroke was not traced whole ($(grep -c '^vhid' "$err") of $want reports)"
  positions "$err" | sort -u | wc -l
}

# The main program on its own.
start "$tmp/alone" "$main"
alone=$!
reached=$(strokeTraced "$tmp/alone/err" "the main program on its own") || exit 1
kill "$alone" 2>/dev/null
wait "$alone" 2>/dev/null
(( reached > 1 )) || fail "the main program on its own reaches $reached position"

# The guide's first start (without "/mini": it copies the shipped settings into the new home
# and ends at once), then "/mini", MANUAL SETUP, FINISH.
start "$tmp/guided" "$guide"
first=$!
wait "$first"
status=$?
(( status == 0 )) || fail "the guide's first start ended with $status"
[[ -f $tmp/guided/.config/Stylora/config.xml ]] || fail "the guide's first start copied no config.xml"
start "$tmp/guided" "$guide" /mini
guided=$!
window=
for ((i = 0; i < 600; i++)); do
  kill -0 "$guided" 2>/dev/null || fail "the guide ended before it showed its window"
  window=$(DISPLAY=$display xdotool search --onlyvisible --name '^stylora$' 2>/dev/null | head -n 1)
  [[ -n $window ]] && break
  sleep 0.1
done
[[ -n $window ]] || fail "the guide showed no window titled \"stylora\""
click() { DISPLAY=$display xdotool mousemove --window "$window" "$1" "$2" click 1 2>/dev/null; }
# The buttons' centres in the window (the form is 10 pixels inside it): MANUAL SETUP on the
# welcome page, FINISH in the bottom bar of the thank-you page. Each is clicked again until the
# guide has moved on: a click that comes before the window takes input is lost.
for ((i = 0; i < 300; i++)); do
  (( i % 10 == 0 )) && click $((10 + 435 + 87)) $((10 + 397 + 18))
  click $((10 + 704 + 73)) $((10 + 544 + 18))
  sleep 0.2
  kill -0 "$guided" 2>/dev/null || break
done
kill -0 "$guided" 2>/dev/null && fail "the guide did not end after FINISH"
wait "$guided"
status=$?
(( status == 0 )) || fail "the guide ended with $status"

user=$tmp/guided/.config/Stylora
# The tablet's screen area in config.xml and its last screen mapping in dialogpos.ini.
area=$(sed -n '/<M0123456789ab>/,/<\/M0123456789ab>/p' "$user/config.xml" \
       | sed -n 's:.*<S\([XYWH]\)>\(-*[0-9]*\)</S[XYWH]>.*:\1=\2:p' | tr '\n' ' ')
[[ $area == "X=0 Y=0 W=1921 H=1081 " ]] || fail "config.xml maps the tablet onto '$area'"
for key in X=0 Y=0 W=1921 H=1081 N=0; do
  grep -qx "1DeskScreen$key" "$user/dialogpos.ini" || fail "dialogpos.ini lacks 1DeskScreen$key: $(cat "$user/dialogpos.ini")"
done
grep -q 'could not be started' "$user/StylorGuidelog.txt" && fail "the guide could not start the main program"

# The main program the guide started traces the stroke into the guide's standard error.
reachedAfterGuide=$(strokeTraced "$tmp/guided/err" "the main program after the guide") || exit 1
(( reachedAfterGuide == reached )) \
  || fail "after the guide the stroke reaches $reachedAfterGuide positions, on its own $reached"
echo "the guide's FINISH mapped the tablet onto 0,0 1921 x 1081 and started the main program;" \
     "its stroke reaches $reached positions, as without the guide"
