#!/bin/sh
# The game's resident memory over a windowed autoplay of every level, on virtual X servers. Each
# environment runs in its own fresh process (its own Xvfb display and a fresh, temporary store), the
# four side by side, so that each starts from nothing and "flat after the first level" can be read
# per environment. Every INTERVAL seconds (3) the process's VmRSS is read from /proc/PID/status
# together with how far its log has come; the level being played is taken from the log: a level
# runs from its scene's "scene loaded: Game4" (Game6 under water) to the bot's line naming it
# ("Beach 3: won, ..."). Prints per level the RSS at its start and its peak, then per environment
# the peak, the growth after the first level, and the overall maximum.
#
#   app/bench/window_autoplay_rss.sh [BUILD_DIR] [SCOPES] [INTERVAL]
#     BUILD_DIR  build/release
#     SCOPES     "beach forest jungle water" (any autoplay scopes: "water:1-3", "forest")
# Takes about as long as the longest environment plays in real time (about 11 minutes for Forest).
# Needs Xvfb. llvmpipe draws with LP_NUM_THREADS threads (2 unless set). The logs and the samples
# stay in $OUT (/tmp/snapmire-window-rss unless set).
set -eu
build=${1:-build/release}
scopes=${2:-beach forest jungle water}
interval=${3:-3}
game="$(cd "$build" && pwd)/app/snapmire"
out=${OUT:-/tmp/snapmire-window-rss}
mkdir -p "$out"
export LP_NUM_THREADS=${LP_NUM_THREADS:-2}

servers=""
games=""
trap 'for p in $games $servers; do kill "$p" 2>/dev/null || true; done' EXIT

# sample NAME PID: one line per INTERVAL while PID runs: seconds since start, VmRSS in kB, log lines.
sample() {
  start=$(date +%s)
  while [ -r "/proc/$2/status" ]; do
    rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$2/status" 2>/dev/null || true)
    [ -n "$rss" ] || break
    echo "$(($(date +%s) - start)) $rss $(wc -l <"$out/$1.log")" >>"$out/$1.samples"
    sleep "$interval"
  done
}

n=0
samplers=""
for scope in $scopes; do
  name=$(echo "$scope" | tr ':' '_')
  display=:$((100 + ($$ + n) % 150))
  n=$((n + 1))
  Xvfb "$display" -screen 0 1280x720x24 >/dev/null 2>&1 &
  servers="$servers $!"
  sleep 1
  rm -f "$out/$name.log" "$out/$name.samples"
  DISPLAY=$display "$game" --size 1280x720 --autoplay "$scope" --fresh --log >"$out/$name.log" 2>&1 &
  pid=$!
  games="$games $pid"
  sample "$name" "$pid" &
  samplers="$samplers $!"
  echo "$scope: process $pid on display $display, log $out/$name.log"
done
for p in $games; do wait "$p" 2>/dev/null || true; done
for p in $samplers; do wait "$p" 2>/dev/null || true; done

# The table: each log's level windows against its samples.
for scope in $scopes; do
  name=$(echo "$scope" | tr ':' '_')
  awk -v name="$name" '
    FNR == 1 { file++ }
    file == 1 {
      if ($0 ~ /scene loaded: Game[46]$/) opened = FNR
      if ($0 ~ /^(Beach|Forest|Water|Jungle) [0-9]+( \(attempt [0-9]+\))?: / && $0 !~ /: playing$/ && opened) {
        levels++; from[levels] = opened; to[levels] = FNR; opened = 0
        split($0, head, ":"); label[levels] = head[1]
      }
      if ($0 ~ /\] window: /) { window = $0; sub(/^\[[^]]*\] /, "", window) }
      next
    }
    {
      samples++; mb = $2 / 1024
      if (mb > top) top = mb
      for (i = 1; i <= levels; i++)
        if ($3 >= from[i] && $3 < to[i]) {
          if (!(i in start)) { start[i] = mb; at[i] = $1 }
          if (mb > peak[i]) peak[i] = mb
        }
      last = $1
    }
    END {
      printf "%s: %d samples over %.1f min\n", name, samples, last / 60
      printf "  %-22s %6s %9s %8s\n", "level", "at min", "start MB", "peak MB"
      for (i = 1; i <= levels; i++) {
        if (!(i in start)) { printf "  %-22s   (no sample)\n", label[i]; continue }
        printf "  %-22s %6.1f %9.1f %8.1f\n", label[i], at[i] / 60, start[i], peak[i]
        if (i >= 2 && peak[i] > after) after = peak[i]
      }
      if (levels >= 2 && (2 in start))
        printf "  after the first level: %.1f MB at level 2 start, %.1f MB peak (%+.1f MB)\n",
               start[2], after, after - start[2]
      printf "  max %.1f MB\n", top
      if (window != "") printf "  %s\n", window
    }' "$out/$name.log" "$out/$name.samples"
done
for scope in $scopes; do cat "$out/$(echo "$scope" | tr ':' '_').samples"; done |
  awk '$2 / 1024 > m { m = $2 / 1024 } END { printf "overall max: %.1f MB\n", m }'
