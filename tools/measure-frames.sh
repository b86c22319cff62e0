#!/bin/bash
# Measures the windowed game under a virtual X server: for each phase (idle lobby, idle
# machine, mid-spin on auto play) the game's CPU in % of one core over a window of seconds and
# its peak memory, and the launch time to the first frame on the window, warm (the median of
# several launches on one data folder after a first one that fills the caches).
#
#   tools/measure-frames.sh [-s SECONDS] [-n LAUNCHES] [-p PHASES] [-r SEED] [-o OUTDIR] SLOTS_BINARY
#
# PHASES is a comma list of lobby, machine, spin (all by default). SEED fixes the game's
# outcomes, so that auto play runs the same spins every time (a reward wheel waits for its
# player and stops it; the spins column shows how many it played). It needs xvfb-run,
# xdotool and a C compiler (tools/debian-packages.txt lists them) and restarts itself under
# xvfb-run when no display is set. When the game knows --stats, each phase runs with it and
# its figures are kept in OUTDIR/PHASE.stats; the table goes to standard output.
set -euo pipefail

seconds=60
launches=6
phases=lobby,machine,spin
outdir=""
seed=()
while getopts "s:n:p:r:o:" opt; do
  case $opt in
    s) seconds=$OPTARG ;;
    n) launches=$OPTARG ;;
    p) phases=$OPTARG ;;
    r) seed=(--seed "$OPTARG") ;;
    o) outdir=$OPTARG ;;
    *) sed -n '7p' "$0" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[ $# -eq 1 ] || { sed -n '7p' "$0" >&2; exit 2; }
slots=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x720x24" "$0" -s "$seconds" -n "$launches" -p "$phases" \
    ${seed[1]:+-r "${seed[1]}"} ${outdir:+-o "$outdir"} "$slots"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
outdir=${outdir:-$work}
mkdir -p "$outdir"
shim=$work/first_present.so
cc -shared -fPIC -O2 -o "$shim" "$here/measure/first_present.c" -ldl

stats=()
if "$slots" --help | grep -q -- --stats; then stats=(--stats); fi
ticks=$(getconf CLK_TCK)
today=$(date +%F)

# A fresh data folder in which today's daily reward is already claimed, so the lobby opens
# without its calendar, as it does for a player's second visit of the day.
fresh_data() {
  local dir
  dir=$(mktemp -d -p "$work")
  "$slots" --headless --offline --data-dir "$dir" \
    --do "setting dailyOffered $today; setting dailyLastClaim $today; setting dailyStreak 1" >/dev/null
  echo "$dir"
}

# Starts the game with the given arguments; sets $pid and waits for its first frame.
launch() {
  local tag=$1
  shift
  rm -f "$work/$tag.start" "$work/$tag.first"
  SLOTS_FIRST_PRESENT_FILE=$work/$tag.first LD_PRELOAD=$shim \
    bash -c 'date +%s.%N >"$0"; exec "$@"' "$work/$tag.start" "$slots" "$@" \
    >"$work/$tag.out" 2>"$work/$tag.err" &
  pid=$!
  for _ in $(seq 200); do
    [ -s "$work/$tag.first" ] && return 0
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  echo "the game showed no frame; its stderr:" >&2
  cat "$work/$tag.err" >&2
  exit 1
}

first_frame_ms() {
  awk -v a="$(cat "$work/$1.start")" -v b="$(cat "$work/$1.first")" 'BEGIN { printf "%.0f", (b - a) * 1000 }'
}

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

stop_game() {
  kill -TERM "$pid"
  wait "$pid" || true
}

printf "%-8s %8s %10s %14s %6s\n" phase "cpu %" "peak MB" "first frame ms" spins
IFS=, read -r -a wanted <<<"$phases"
for phase in "${wanted[@]}"; do
  data=$(fresh_data)
  args=(--offline --no-ads --data-dir "$data" "${seed[@]}" "${stats[@]}")
  case $phase in
    lobby) ;;
    machine | spin) args+=(--scene Game) ;;
    *) echo "unknown phase '$phase'" >&2; exit 2 ;;
  esac
  launch "$phase" "${args[@]}"
  sleep 3  # the scene's opening animations
  if [ "$phase" = spin ]; then
    # Holding SPIN for two seconds switches the machine to auto play.
    window=$(xdotool search --name '^Slots$' | head -1)
    xdotool mousemove --window "$window" 640 641 mousedown 1 sleep 2.5 mouseup 1
    sleep 1
  fi
  t0=$(cpu_ticks "$pid")
  w0=$(date +%s.%N)
  sleep "$seconds"
  t1=$(cpu_ticks "$pid")
  w1=$(date +%s.%N)
  peak=$(awk '/^VmHWM/ { print $2 }' "/proc/$pid/status")
  stop_game
  cpu=$(awk -v t="$((t1 - t0))" -v hz="$ticks" -v a="$w0" -v b="$w1" 'BEGIN { printf "%.1f", 100 * t / hz / (b - a) }')
  # The spins the machine played, as it stored them: proof that auto play ran.
  spins=$(grep -o '"totalSpin": *[0-9]*' "$data/settings.json" | grep -o '[0-9]*$' || echo 0)
  printf "%-8s %8s %10s %14s %6s\n" "$phase" "$cpu" "$((peak / 1024))" "$(first_frame_ms "$phase")" "$spins"
  cp "$work/$phase.out" "$outdir/$phase.stats"
  cat "$work/$phase.err" >>"$outdir/$phase.stats"
done

# Launch to first frame: the first launch fills the caches (the system's and the game's
# pictures, kept in its data folder), the median of the others counts, as for a player
# starting the game again.
for mode in offline embedded-server; do
  times=()
  data=$(fresh_data)
  for i in $(seq "$launches"); do
    args=(--no-ads --data-dir "$data")
    [ $mode = offline ] && args+=(--offline)
    launch "launch$i" "${args[@]}"
    stop_game
    [ "$i" -gt 1 ] && times+=("$(first_frame_ms "launch$i")")
  done
  median=$(printf "%s\n" "${times[@]}" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }')
  echo "launch to first frame, warm, $mode: median ${median} ms of ${times[*]}"
done
