#!/usr/bin/env bash
# Screenshots of the programs with simulated devices (STYLORA_SIMULATED_DEVICES) on a virtual
# display: the main program's pen-display page (its monitor named in STYLORA_SCREENS), Key Pod
# page and the receiver's pairing dialog with a paired Key Pod (and a wired tablet paired into
# the other slot by clicks), a Key Pod unplugged and plugged again through the control file
# (STYLORA_SIMULATED_CONTROL), and the setup guide's Key Pod and pen-display paths.
#
# Usage: tools/simulated-screenshots.sh [OUTPUT_FOLDER]   (default: build/screenshots)
# It builds the programs as tools/run.sh does (into build/, or the folder STYLORA_BUILD_DIR
# names), installs xdotool and ImageMagick when missing, and runs itself under xvfb-run on a
# 3840 x 1080 screen. Each program runs with HOME and STYLORA_REGISTRY_DIR in a temporary
# folder; the clicks are at places of the forms, relative to the window.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${STYLORA_BUILD_DIR:-build}
out=${1:-$build/screenshots}

if [[ ${STYLORA_SCREENSHOTS_INSIDE:-} != 1 ]]; then
  tools/deps.sh --screenshots
  if [[ ! -x $build/app/Stylora || ! -x $build/guide/StyloraGuide ]]; then
    CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTYLORA_TESTS=OFF
  fi
  cmake --build "$build" --target Stylora StyloraGuide
  mkdir -p "$out"
  STYLORA_SCREENSHOTS_INSIDE=1 exec xvfb-run -a -s "-screen 0 3840x1080x24" "$0" "$out"
fi

out=$(cd "$out" && pwd)
tmp=$(mktemp -d)
pid=
cleanup() {
  [[ -n $pid ]] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# waitForWindow, click, control
source tools/simulated-display.sh

# The pen display's monitor is the second one (the simulated display logs its id).
pen_monitor='MONITOR\ZYL0730\{4d36e96e-e325-11ce-bfc1-08002be10318}\0001'
export STYLORA_SCREENS="1920x1080+0+0,1920x1080+1920+0:$pen_monitor"

# start <name> <program> <title> [arguments]: starts a program with its own home folder and
# waits for its window.
start() {
  local name=$1 program=$2 title=$3
  shift 3
  run=$tmp/$name
  mkdir -p "$run/home" "$run/registry"
  HOME=$run/home STYLORA_REGISTRY_DIR=$run/registry STYLORA_SIMULATED_CONTROL=$run/control \
    "$program" "$@" >"$run/out" 2>&1 &
  pid=$!
  waitForWindow "$name" "$title"
}
stop() {
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=
}
# shot <file>: the window (the screen around it, so that its dialogs show too).
shot() {
  local x y w h
  eval "$(xdotool getwindowgeometry --shell "$window")"
  x=$((X > 40 ? X - 40 : 0)) y=$((Y > 40 ? Y - 40 : 0)) w=$((WIDTH + 80)) h=$((HEIGHT + 80))
  import -window root -crop "${w}x${h}+${x}+${y}" +repage "$out/$1"
  echo "$out/$1"
}
logOf() { find "$run/home" -name "$1" | head -n 1; }
# userFolder <name>: the settings folder that the installer (or the main program) makes, where
# the guide copies its settings and writes its log.
userFolder() { mkdir -p "$tmp/$1/home/.config/Stylora"; }

program=$build/app/Stylora
guide=$build/guide/StyloraGuide

# The main window's places: the left list's items (Home at 157, 35 apart), the Preferences
# item, the settings button and its menu's pairing entry, the pen-display page's tabs.
item() { echo "80 $((157 + 35 * $1))"; }

# A pen display: its preferences page, whose values are the display's replies.
penDisplay() {
  STYLORA_SIMULATED_DEVICES=display start display "$program" Stylora
  grep -q "EnumDisplayDevices.*ZYL0730" "$(logOf log.txt)" || fail "the pen display's monitor was not listed"
  click 80 350
  shot pen-display.png
  click 599 244
  shot pen-display-colour.png
  click 848 244
  shot pen-display-controls.png
  stop
}

# Two Key Pods: the first one's page; the texts the program wrote to it are in the log.
# The second one unplugged and plugged again while the program runs.
keyPods() {
  STYLORA_SIMULATED_DEVICES='keypod*2' start keypod "$program" Stylora
  click $(item 1)
  shot keypod.png
  grep -q 'simulated keypod#1: key 1 label' "$(logOf log.txt)" || fail "no key label was written to the Key Pod"
  control "unplug keypod#2"
  shot keypod-unplugged.png
  control "plug keypod#2"
  shot keypod-plugged-again.png
  stop
}

# The receiver with a Key Pod paired in slot 1, and a wired tablet that is paired into slot 2.
# Slot 2 (empty): the list of devices that fit it, then the tablet's row and its question.
pairing() {
  STYLORA_SIMULATED_DEVICES='receiver+keypod,tablet' start pairing "$program" Stylora
  click 953 82
  click 821 223
  window=$(xdotool search --onlyvisible --name '^Dialog$' | head -n 1)
  shot pairing.png
  click 262 178
  shot pairing-list.png
  pairing=$window
  click 145 146
  window=$(xdotool search --onlyvisible --name '^Dialog$' | tail -n 1)
  shot pairing-question.png
  click 303 215
  window=$pairing
  shot pairing-paired.png
  grep -q 'simulated receiver#1: slot 2 paired' "$(logOf log.txt)" || fail "the receiver was not paired"
  stop
}

# The guide with a Key Pod: its remote-orientation page.
guideKeyPod() {
  userFolder guide-keypod
  STYLORA_SIMULATED_DEVICES=keypod start guide-keypod "$guide" stylora /mini
  shot guide-keypod-welcome.png
  click 323 425
  shot guide-keypod-devices.png
  click 787 570
  shot guide-keypod-orientation.png
  stop
}

# The guide with a pen display at start takes the skip path: no window, the main program is
# started (the build's build/app/Stylora, which the log names), then ended here.
guideDisplaySkip() {
  userFolder guide-display-skip
  run=$tmp/guide-display-skip
  mkdir -p "$run/registry"
  HOME=$run/home STYLORA_REGISTRY_DIR=$run/registry STYLORA_SIMULATED_DEVICES=display timeout 60 "$guide" /mini \
    >"$run/out" 2>&1 || true
  xdotool search --onlyvisible --name '^stylora$' >/dev/null 2>&1 && fail "the guide showed its window with a pen display"
  local log=$run/home/.config/Stylora/StylorGuidelog.txt
  grep -q "Info:start .*Stylora" "$log" \
    || fail "the guide did not take the skip path: $(cat "$log" 2>/dev/null)"
  echo "guide with a pen display: no window, $(grep -m1 "Info:start .*Stylora" "$log")"
  # The main program it started runs with this home folder: end it.
  local environ
  for environ in /proc/[0-9]*/environ; do
    if { tr '\0' '\n' <"$environ"; } 2>/dev/null | grep -qx "HOME=$run/home"; then
      environ=${environ%/environ}
      kill "${environ#/proc/}" 2>/dev/null || true
    fi
  done
}

# A pen display plugged in while the wizard runs (unplugged by the control file before the
# guide looks for devices): it is opened, the wizard stays.
guideDisplayPlugged() {
  userFolder guide-display
  echo "unplug display#1" >"$tmp/guide-display/control"
  STYLORA_SIMULATED_DEVICES=display start guide-display "$guide" stylora /mini
  click 323 425
  shot guide-display-none.png
  control "plug display#1"
  shot guide-display-plugged.png
  stop
}

# Every section, or those STYLORA_SCREENSHOTS_ONLY names.
for section in ${STYLORA_SCREENSHOTS_ONLY:-penDisplay keyPods pairing guideKeyPod guideDisplaySkip guideDisplayPlugged}; do
  "$section"
done
