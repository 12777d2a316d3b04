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

# Clock ticks (user + system) of a process.
process_ticks() { sed 's/^.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'; }
# "tid nanoseconds" on a CPU for each thread of a process, from the scheduler's finer count.
thread_ns() {
  local f
  for f in /proc/"$1"/task/*/schedstat; do
    f=${f%/schedstat}
    echo "${f##*/} $(cut -d' ' -f1 "$f/schedstat" 2>/dev/null || echo 0)"
  done | sort
}

# Measures a process over the given seconds: sets ticks (the whole process) and per_thread (a
# line "name share" for each thread that ran).
measure() {
  local pid=$1 a b before after tid ns
  a=$(process_ticks "$pid")
  before=$(thread_ns "$pid")
  sleep "$seconds"
  b=$(process_ticks "$pid")
  after=$(thread_ns "$pid")
  ticks=$((b - a))
  per_thread=""
  while read -r tid ns; do
    [ "$ns" -gt 0 ] || continue
    per_thread+="  $(cat "/proc/$pid/task/$tid/comm" 2>/dev/null || echo "$tid") $(awk -v n="$ns" -v s="$seconds" 'BEGIN { printf "%.3f%%", 100 * n / 1e9 / s }')"$'\n'
  done < <(join -a 2 -e 0 -o 0,1.2,2.2 <(echo "$before") <(echo "$after") | awk '{ print $1, $3 - $2 }')
}
share() { awk -v t="$1" -v hz="$hz" -v s="$seconds" 'BEGIN { printf "%.2f%%", 100 * t / hz / s }'; }

# Seated with no hand: nothing arrives after the seating.
"$bin/table-sim" --port "$port" --seat-only >/dev/null &
pids+=($!)
sleep 0.5
# The client talks to the lobby of its default title unless the command line sets a custom lobby.
sleep $((seconds + 15)) | "$bin/lobby-standin" --title Selvarin -- \
  "idle\$pw\$127.0.0.1\$$port\$room\$0\$\$0\$\$\$0\$Selvarin\$\$0\$0\$" >/dev/null &
lobby=$!
pids+=($lobby)
client=""
for _ in $(seq 50); do
  client=$(pgrep -n -P "$lobby" || true)
  [ -n "$client" ] && break
  sleep 0.1
done
[ -n "$client" ] || { echo "the table client did not start" >&2; exit 1; }
sleep 5  # logged in and settled, past the audio device's close two seconds into the silence
measure "$client"
kill -0 "$client" 2>/dev/null || { echo "the table client ended before the measurement did" >&2; exit 1; }
client_ticks=$ticks
client_threads=$per_thread

"$bin/bare-window" &
bare=$!
pids+=($bare)
sleep 3
measure "$bare"
bare_ticks=$ticks

echo "idle over ${seconds} s: table client $(share "$client_ticks") of a core, bare Qt window $(share "$bare_ticks")"
printf 'table client by thread:\n%s' "$client_threads"
