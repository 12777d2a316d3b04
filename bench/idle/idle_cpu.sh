#!/usr/bin/env bash
# The table client's CPU share while it sits logged in at the table with nothing arriving, next to a
# bare Qt window with the same picture, each over the same number of seconds (default 20).
#   bench/idle/idle_cpu.sh [build folder] [seconds]
set -euo pipefail
cd "$(dirname "$0")/../.."
bin=${1:-build/default}/bin
seconds=${2:-20}
hz=$(getconf CLK_TCK)
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
export XDG_RUNTIME_DIR=$(mktemp -d)
chmod 700 "$XDG_RUNTIME_DIR"
port=$((20000 + RANDOM % 12000))
pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true; rm -rf "$XDG_RUNTIME_DIR"' EXIT

# Clock ticks (user + system) of a process over the measured seconds.
ticks_over() {
  local pid=$1 a b
  a=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  sleep "$seconds"
  b=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  echo $((b - a))
}
share() { awk -v t="$1" -v hz="$hz" -v s="$seconds" 'BEGIN { printf "%.2f%%", 100 * t / hz / s }'; }

"$bin/table-sim" --port "$port" >/dev/null &
pids+=($!)
sleep 0.5
sleep $((seconds + 10)) | "$bin/lobby-standin" --title IdleBench -- \
  "idle\$pw\$127.0.0.1\$$port\$room\$0\$\$0\$\$\$0\$IdleBench\$\$0\$0\$" >/dev/null &
lobby=$!
pids+=($lobby)
client=""
for _ in $(seq 50); do
  client=$(pgrep -n -P "$lobby" || true)
  [ -n "$client" ] && break
  sleep 0.1
done
[ -n "$client" ] || { echo "the table client did not start" >&2; exit 1; }
sleep 3  # logged in and settled
client_ticks=$(ticks_over "$client")

"$bin/bare-window" &
bare=$!
pids+=($bare)
sleep 3
bare_ticks=$(ticks_over "$bare")

echo "idle over ${seconds} s: table client $(share "$client_ticks") of a core, bare Qt window $(share "$bare_ticks")"
