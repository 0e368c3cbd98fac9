#!/bin/sh
# CPU per 60 Hz frame of the game in a window, on a virtual X server: the start screen, the store,
# a paused Beach level and the same level being played. Each screen is brought
# up as a player would (clicks and keys through xdotool), then the process's own CPU time (every
# thread: the rasteriser's too, from /proc/PID/stat) is read over SECONDS (15) and divided by the
# 60 Hz frames in that time. A still screen should cost almost nothing.
#
#   app/bench/window_cpu.sh [BUILD_DIR] [SECONDS]     (BUILD_DIR: build/release)
# Needs Xvfb, xdotool and import (ImageMagick); leaves a screenshot of each screen in $OUT
# (/tmp/snapmire-window-cpu unless set). llvmpipe draws with LP_NUM_THREADS threads (2 unless set).
set -eu
build=${1:-build/release}
seconds=${2:-15}
game="$(cd "$build" && pwd)/app/snapmire"
out=${OUT:-/tmp/snapmire-window-cpu}
mkdir -p "$out"
export LP_NUM_THREADS=${LP_NUM_THREADS:-2}
display=:$((60 + $$ % 200))
Xvfb "$display" -screen 0 1280x720x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
sleep 1
export DISPLAY=$display
ticks=$(getconf CLK_TCK)

cpu() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# measure NAME PID: the CPU per frame of PID over the next $seconds.
measure() {
  before=$(cpu "$2")
  sleep "$seconds"
  after=$(cpu "$2")
  import -window root "$out/$1.png"
  awk -v n="$1" -v a="$after" -v b="$before" -v s="$seconds" -v t="$ticks" 'BEGIN {
    ms = (a - b) * 1000 / t; printf "%-14s %6.2f ms of CPU per 60 Hz frame (%.0f %% of a core)\n", n, ms / (s * 60), ms / (s * 10) }'
}

run() { "$game" --size 1280x720 "$@" >"$out/game.log" 2>&1 & echo $!; }
click() { xdotool mousemove "$1" "$2" click 1; }

prefs="$out/prefs.db"
rm -f "$prefs"
for kv in "env 1" "LevelNumber 1" "insone 1" "TotalCoins 100"; do
  # shellcheck disable=SC2086
  "$game" --prefs "$prefs" prefs set $(echo "$kv" | cut -d' ' -f1) int $(echo "$kv" | cut -d' ' -f2) >/dev/null
done

pid=$(run --prefs "$prefs" --scene PlayScreen1)
sleep 6
measure start_screen "$pid"
click 640 390  # PLAY: the crocodile store
sleep 4
measure store "$pid"
kill "$pid"; wait "$pid" 2>/dev/null || true

pid=$(run --prefs "$prefs" --scene Game4)
sleep 8
click 640 500  # PLAY on the instruction panel
sleep 10       # the intro camera hands over, the HUD comes on
click 1220 166  # the pause button: a full-screen ad, then the pause panel
sleep 4
click 1232 48   # the ad's close button
sleep 2
measure paused_level "$pid"
kill "$pid"; wait "$pid" 2>/dev/null || true

# Played: the same level with the crocodile walking ahead (w held), its prey and the camera moving.
pid=$(run --prefs "$prefs" --scene Game4)
sleep 8
click 640 500
sleep 10
xdotool keydown w
measure played_level "$pid"
xdotool keyup w
kill "$pid"; wait "$pid" 2>/dev/null || true
