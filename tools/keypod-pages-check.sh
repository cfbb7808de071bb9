#!/usr/bin/env bash
# The Key Pod pages driven as a user drives them, with simulated Key Pods on a virtual display
# (STYLORA_SIMULATED_DEVICES, STYLORA_SIMULATED_CONTROL), checked by what the program writes to
# the Key Pods (their log lines), by config.xml and by the page's pixels:
#   keySet     set C on view, key 3's keystroke dialog open while a second Key Pod arrives:
#              the keystroke goes to set C key 3 (set A keeps its key), the page stays on set C
#              and the Key Pod, whose set C is in force (its set key pressed), shows the
#              keystroke's name with its "$" kept;
#   copies     Copy Device Settings while another Key Pod goes (the asking page's Key Pod takes
#              the settings), and while the source goes (a notice); a key set copied and pasted
#              from menus left open while another Key Pod goes;
#   labels     keys 1 and 2 of the shipped template read Undo and Redo on the Key Pod after
#              RESET REMOTE, Reset All Sets, View All Sets and Paste;
#   receiver   two Key Pods behind one receiver each keep getting their own labels.
#
# Usage: tools/keypod-pages-check.sh [OUTPUT_FOLDER]   (default: build/keypod-checks)
# It builds the program as tools/run.sh does (into build/, or the folder STYLORA_BUILD_DIR
# names), installs xdotool and ImageMagick when missing, runs itself under xvfb-run on a
# 1920 x 1080 screen and leaves a screenshot of each step, each run's log and standard error in
# the output folder. STYLORA_CHECKS_ONLY names the sections to run. It ends with status 1 at
# the first check that fails. The clicks are at places of the forms, relative to the window.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${STYLORA_BUILD_DIR:-build}
out=${1:-$build/keypod-checks}

if [[ ${STYLORA_CHECKS_INSIDE:-} != 1 ]]; then
  tools/deps.sh --screenshots
  if [[ ! -x $build/app/Stylora ]]; then
    CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTYLORA_TESTS=OFF
  fi
  cmake --build "$build" --target Stylora
  mkdir -p "$out"
  STYLORA_CHECKS_INSIDE=1 exec xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$out"
fi

out=$(cd "$out" && pwd)
program=$(pwd)/$build/app/Stylora
tmp=$(mktemp -d)
pid=
run=
cleanup() {
  [[ -n $pid ]] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  [[ -n $run ]] && shot "failed-$(basename "$run").png" >/dev/null && keepLogs
  exit 1
}
pass() { echo "ok: $*"; }
# waitForWindow, click, control
source tools/simulated-display.sh

# start <name> <devices> [keep]: the program with its own home folder (kept from an earlier
# run of that name with keep) and those simulated devices; waits for its window.
start() {
  run=$tmp/$1
  [[ ${3:-} == keep ]] || rm -rf "$run"
  mkdir -p "$run/home" "$run/registry"
  HOME=$run/home STYLORA_REGISTRY_DIR=$run/registry STYLORA_SIMULATED_CONTROL=$run/control \
    STYLORA_SIMULATED_DEVICES=$2 "$program" >>"$run/out" 2>&1 &
  pid=$!
  waitForWindow "$1" Stylora
}
keepLogs() {
  cp "$run/home/.config/Stylora/log.txt" "$out/$(basename "$run")-log.txt" 2>/dev/null || true
  cp "$run/out" "$out/$(basename "$run")-stderr.txt" 2>/dev/null || true
}
stop() {
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=
  keepLogs
}
shot() {
  import -window root "$out/$1"
  echo "$out/$1"
}
log() { echo "$run/home/.config/Stylora/log.txt"; }
config() { echo "$run/home/.config/Stylora/config.xml"; }
# mark notes the log's length; sinceMark prints the lines written after it, and since <pattern>
# [seconds] waits until one of them matches (grep -E).
mark() { marked=$(wc -l <"$(log)"); }
sinceMark() { tail -n +$((marked + 1)) "$(log)" | tr -d '\r'; }
since() {
  for _ in $(seq $((${2:-10} * 5))); do
    sinceMark | grep -qE "$1" && return 0
    sleep 0.2
  done
  fail "no log line \"$1\" after the mark; there were:
$(sinceMark | cut -c 1-160 | tail -n 30)"
}
# label <pod> <key>: the label last written to key <key> of keypod#<pod> after the mark.
label() {
  sinceMark | sed -n "s/.*simulated keypod#$1: key $2 label \"\(.*\)\"$/\1/p" | tail -n 1
}
# undoRedo <pod> <what>: keys 1 and 2 of keypod#<pod> written after the mark read Undo, Redo.
undoRedo() {
  since "simulated keypod#$1: key 8 label"
  [[ $(label "$1" 1) == Undo && $(label "$1" 2) == Redo ]] \
    || fail "$2: keypod#$1's keys 1 and 2 read \"$(label "$1" 1)\", \"$(label "$1" 2)\""
  pass "$2: keypod#$1's keys 1 and 2 read Undo, Redo"
}
# storedKey <pod> <set> <key>: the element of key <key> (1-20) of set <set> (0-4) of
# keypod#<pod>'s own configuration in config.xml.
storedKey() {
  awk -v pod="M53545202000$1" -v set="$2" -v key="$3" '
    $0 ~ "<" pod ">" { inPod = 1 } $0 ~ "</" pod ">" { inPod = 0 }
    inPod && /<CurrentSet>/ { current = 1 }
    inPod && current && $0 ~ "<Set id=\"" set "\"" { inSet = 1; n = 0; next }
    inSet && /<\/Set>/ { exit }
    inSet && /<Key / && ++n == key { sub(/^ +/, ""); print; exit }' "$(config)"
}
# expectKey <pod> <set> <key> <text> <what>: the stored key holds <text>.
expectKey() {
  local stored
  stored=$(storedKey "$1" "$2" "$3")
  [[ $stored == *"$4"* ]] || fail "$5: keypod#$1 set $2 key $3 is stored as '$stored', not with '$4'"
  pass "$5: keypod#$1 set $2 key $3 stored as $stored"
}
# The set tab of set <n> (0-4) is the one on view: its underline is yellow.
setOnView() {
  local colour X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$window")"
  colour=$(import -window root -crop "1x1+$((X + 287 + 122 * $1))+$((Y + 471))" -depth 8 +repage txt:- | tail -n 1)
  [[ $colour == *"#FE"??"00"* || $colour == *"#FF"??"00"* ]] || { echo "set tab $1: $colour at $X,$Y" >&2; return 1; }
}

# The main window's places: the left list's items (Home at 157, 35 apart), the page's set tabs,
# its Options and Customize menus, key choosers (the function menu's Keystroke entry 253 above
# the chooser), the keystroke dialog, RESET REMOTE and the question's RESET.
item() { click 80 $((157 + 35 * $1)); }
setTab() { click $((287 + 122 * $1)) 446; }
options() { click 927 447; }
optionsCopy() { click 757 485; }
optionsPaste() { click 782 520; }
optionsReEnable() { click 775 558; }
optionsResetAll() { click 799 710; }
optionsViewAll() { click 758 748; }
chooser() { echo "$((300 + 192 * (($1 - 1) % 4))) $((524 + 60 * (($1 - 1) / 4)))"; }
resetRemote() { click 315 694; }
answerReset() { click 684 507; }
# keystroke <key> <name> <keys>: key <key>'s keystroke dialog opened and filled (not accepted).
keystroke() {
  local x y
  read -r x y <<<"$(chooser "$1")"
  click "$x" "$y"
  click "$x" $((y - 253))
  xdotool type --delay 60 "$2"
  click 762 467
  xdotool key "$3"
  sleep 0.5
}
keystrokeOk() { click 876 596; }

# The set key of the first Key Pod pressed once, after three seconds.
setKeyFile() {
  local zeros="00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
  for _ in $(seq 300); do echo "02 f0 00 00 $zeros"; done
  echo "02 f0 00 01 $zeros"
  echo "02 f0 00 00 $zeros"
}

keySet() {
  start keyset keypod
  item 1
  setTab 2
  options
  optionsReEnable
  stop
  [[ $(grep -c '<Set id="2" enable="1"' "$(config)") -ge 1 ]] || fail "keySet: set C was not enabled"
  setKeyFile >"$tmp/setkey.hex"
  echo "unplug keypod#2" >"$run/control"
  mark
  start keyset "keypod=$tmp/setkey.hex,keypod" keep
  since 'simulated keypod#1: display line 2 "-Set C"'
  pass "keySet: the set key put set C in force on keypod#1"
  item 1
  setTab 2
  keystroke 3 'Brush$Size' ctrl+b
  shot keyset-dialog.png
  mark
  control "plug keypod#2"
  since 'simulated keypod#2: key 8 label'
  shot keyset-dialog-keypod-arrived.png
  keystrokeOk
  since 'simulated keypod#1: key 3 label'
  shot keyset-accepted.png
  [[ $(label 1 3) == 'Brush$Size' ]] || fail "keySet: keypod#1's key 3 reads \"$(label 1 3)\""
  pass "keySet: keypod#1's key 3 reads Brush\$Size"
  setOnView 2 || fail "keySet: set C is no longer on view"
  pass "keySet: set C stays on view"
  expectKey 1 2 3 '2|Brush$Size|Ctrl+b' keySet
  expectKey 1 0 3 '3|Ctrl|3' keySet
  stop
}

copies() {
  start copies 'keypod*3'
  item 2
  keystroke 3 'Pod2$Key' ctrl+k
  keystrokeOk
  # Key Pod 1 takes Key Pod 2's settings while Key Pod 3 goes.
  item 1
  click 883 160
  click 833 347
  shot copies-copy-settings.png
  mark
  control "unplug keypod#3"
  click 738 608
  click 678 488
  since 'simulated keypod#1: key 3 label "Pod2\$Key"'
  pass "copies: Copy Device Settings with keypod#3 gone reached keypod#1"
  expectKey 1 0 3 'Pod2$Key' copies
  expectKey 3 0 3 '3|Ctrl|3' copies
  # The source goes while the dialog is open: a notice.
  item 1
  click 883 160
  click 833 347
  mark
  control "unplug keypod#2"
  click 738 608
  click 678 488
  since 'the Key Pod .* is gone; nothing copied'
  shot copies-source-gone.png
  pass "copies: the source gone is told"
  click 505 416
  # A key set copied from Key Pod 2's menu and pasted from Key Pod 1's, each menu open while
  # Key Pod 3 goes.
  control "plug keypod#2"
  control "plug keypod#3"
  item 2
  keystroke 5 'Paste$Me' ctrl+m
  keystrokeOk
  options
  control "unplug keypod#3"
  optionsCopy
  control "plug keypod#3"
  item 1
  options
  mark
  control "unplug keypod#3"
  optionsPaste
  since 'simulated keypod#1: key 5 label "Paste\$Me"'
  shot copies-pasted.png
  pass "copies: the set copied from keypod#2 was pasted into keypod#1"
  undoRedo 1 "copies: Paste"
  expectKey 1 0 5 'Paste$Me' copies
  expectKey 3 0 5 '3|Alt|2' copies
  stop
}

labels() {
  start labels keypod
  item 1
  mark
  resetRemote
  answerReset
  undoRedo 1 "labels: RESET REMOTE"
  mark
  options
  optionsResetAll
  answerReset
  undoRedo 1 "labels: Reset All Sets"
  mark
  options
  optionsViewAll
  # Set A's key 4 made Eraser in the view of all sets.
  click 149 413
  click 137 309
  shot labels-all-sets.png
  click 1046 712
  since 'simulated keypod#1: key 4 label "Eraser"'
  undoRedo 1 "labels: View All Sets"
  stop
}

receiver() {
  start receiver 'receiver+keypod+keypod'
  item 2
  mark
  resetRemote
  answerReset
  undoRedo 2 "receiver: RESET REMOTE of the second Key Pod"
  item 1
  mark
  keystroke 3 'Pod1$K' ctrl+j
  keystrokeOk
  since 'simulated keypod#1: key 3 label "Pod1\$K"'
  pass "receiver: keypod#1's page writes its label after keypod#2's reset"
  item 2
  mark
  keystroke 3 'Pod2$K' ctrl+l
  keystrokeOk
  since 'simulated keypod#2: key 3 label "Pod2\$K"'
  pass "receiver: keypod#2's page writes its label"
  item 1
  mark
  options
  optionsResetAll
  answerReset
  undoRedo 1 "receiver: Reset All Sets of the first Key Pod"
  ! sinceMark | grep -q 'simulated keypod#2: key' || fail "receiver: keypod#2 got labels of keypod#1's reset"
  shot receiver.png
  stop
}

for section in ${STYLORA_CHECKS_ONLY:-keySet copies labels receiver}; do
  "$section"
done
echo "every check passed; screenshots and logs in $out"
