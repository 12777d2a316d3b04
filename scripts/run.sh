#!/usr/bin/env bash
# Sets up what is missing, builds, and plays a table on this machine: the local table server
# simulator on 127.0.0.1 and the development lobby, which starts the table client on your display.
set -euo pipefail
cd "$(dirname "$0")/.."
missing=0
for tool in cmake ninja g++ sox espeak-ng; do command -v "$tool" >/dev/null || missing=1; done
[ -e /usr/lib/x86_64-linux-gnu/cmake/Qt6/Qt6Config.cmake ] || [ -n "$(find /usr/lib -name Qt6Config.cmake -print -quit 2>/dev/null)" ] || missing=1
[ "$missing" -eq 0 ] || scripts/setup.sh
cmake --preset default
cmake --build --preset default -j "$(nproc)" --target table-client table-sim lobby-standin
bin=build/default/bin
# Quick phrases (and their voices) come from chat.ini beside the program: a sample with the phrases
# table-sim's opponents say, unless one is there already.
[ -e "$bin/chat.ini" ] || cp tools/table-sim/chat.ini "$bin/chat.ini"
scripts/make-sounds.sh "$bin"

port=${TABLE_PORT:-27015}
# Options of this script go to table-sim (for example --win-demo, --hands 3).
"$bin/table-sim" --port "$port" "$@" &
sim=$!
trap 'kill $sim 2>/dev/null || true' EXIT
# The lobby's stand-in keeps reading lobby messages (hex numbers) from this terminal; end with Ctrl-D.
"$bin/lobby-standin" --title Selvarin -- \
  "${TABLE_ACCOUNT:-player1}\$${TABLE_PASSWORD:-secret}\$127.0.0.1\$$port\$东风厅\$0\$\$0\$\$\$0\$Selvarin\$\$0\$0\$"
