#!/usr/bin/env bash
# The table client on a real X display with a window manager: its own Xvfb and openbox, table-sim
# on a free port, the client started by lobby-standin. Clicks and keys go in through xdotool; what
# the window manager shows is read back with xprop and xdotool: every shown pop-up stands above
# the table window in _NET_CLIENT_LIST_STACKING, each control button acts on its first click, a
# line typed after a click on the felt arrives whole, a board dragged by 100 px moves by 100 px.
#
# Usage: desktop_test.sh BIN_DIR   (BIN_DIR holds table-client, table-sim and lobby-standin)
# Exit 0 on success, 1 on a failure, 77 (skipped) when Xvfb is not installed.
set -u
bin=$(cd "${1:?usage: desktop_test.sh BIN_DIR}" && pwd)
command -v Xvfb >/dev/null || { echo "SKIP: Xvfb is not installed"; exit 77; }
for tool in openbox xdotool xprop; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (scripts/packages.txt)"; exit 1; }
done

work=$(mktemp -d)
pids=()
cleanup() {
  exec 5>&- 2>/dev/null  # the stand-in's input ends: it stops the client
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null; done
  for pid in "${pids[@]}"; do
    for _ in $(seq 30); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null
  done
  if [ "${failed:-0}" -ne 0 ]; then
    echo "--- table-sim"; tail -n 30 "$work/sim.log"
    echo "--- lobby-standin"; tail -n 20 "$work/standin.log"
    echo "--- client"; tail -n 20 "$work/client.log"
  fi
  rm -rf "$work"
}
trap cleanup EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; exit 1; }
pass() { echo "ok: $*"; }

# Polls `$@` every 0.1 s for up to $wait_s seconds (default 5).
wait_for() {
  local tries=$(( ${wait_s:-5} * 10 ))
  for _ in $(seq "$tries"); do "$@" && return 0; sleep 0.1; done
  return 1
}

# ---- the display, the window manager, the server, the client ----
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids+=($!)
# The number comes with its newline once the server takes clients.
wait_s=10 wait_for sh -c "[ \$(wc -l <'$work/display') -ge 1 ]" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -n 1 "$work/display")"
openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
wait_s=10 wait_for sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"' ||
  fail "openbox did not start: $(cat "$work/openbox.log")"

port=0
for _ in 1 2 3 4 5; do
  try=$(( 20000 + RANDOM % 12000 ))
  "$bin/table-sim" --port "$try" >"$work/sim.log" 2>&1 &
  sim=$!
  if wait_for grep -q "^listening $try" "$work/sim.log"; then port=$try; pids+=($sim); break; fi
  kill "$sim" 2>/dev/null
done
[ "$port" -ne 0 ] || fail "table-sim found no free port"

mkdir -m 700 "$work/runtime"
mkfifo "$work/lobby-in"
exec 5<>"$work/lobby-in"  # held open: the stand-in runs while its input is open
cat >"$work/browser" <<EOS
#!/bin/sh
echo "\$@" >>"$work/opened"
EOS
chmod +x "$work/browser"
XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy BROWSER="$work/browser" \
  DEFAULT_BROWSER="$work/browser" \
  "$bin/lobby-standin" --title Selvarin -- \
  "player1\$secret\$127.0.0.1\$$port\$东风厅\$0\$\$0\$\$\$0\$Selvarin\$\$0\$0\$" \
  <"$work/lobby-in" >"$work/standin.log" 2>"$work/client.log" &
standin=$!
pids+=($standin)

table_window() { xdotool search --name '^qarvo$' 2>/dev/null | head -n 1; }
wait_s=20 wait_for sh -c "xdotool search --onlyvisible --name '^qarvo\$' >/dev/null" || fail "no table window"
wait_s=20 wait_for grep -q "recv 0x303" "$work/standin.log" || fail "the login was not accepted"
table=$(table_window)
sleep 1  # the seated table is laid out
eval "$(xdotool getwindowgeometry --shell "$table")"
table_x=$X table_y=$Y

# ---- what the window manager shows ----
# The managed windows, bottom to top, as "id title" lines.
stacking() {
  local ids
  ids=$(xprop -root _NET_CLIENT_LIST_STACKING | sed -e 's/.*# //' -e 's/,/ /g')
  for id in $ids; do
    printf '%d %s\n' "$id" "$(xprop -id "$id" _NET_WM_NAME | sed -n 's/.* = "\(.*\)"$/\1/p')"
  done
}
shown() { stacking | grep -q " $1\$"; }
# Every shown window above the table window, and the ones named shown.
check_stacking() {
  local list table_at=-1 n=0 id title
  list=$(stacking)
  while read -r id title; do
    [ "$id" = "$table" ] && table_at=$n
    n=$((n + 1))
  done <<<"$list"
  [ "$table_at" -ge 0 ] || fail "$1: the table window is not in the stacking list"
  n=0
  while read -r id title; do
    if [ "$id" != "$table" ] && [ "$n" -lt "$table_at" ]; then
      fail "$1: \"$title\" under the table window: $(echo "$list" | tr '\n' '|')"
    fi
    n=$((n + 1))
  done <<<"$list"
  pass "$1: every shown window above the table ($(echo "$list" | cut -d' ' -f2- | tr '\n' ' '))"
}

# A design place of the table window (the frame adds 8 px at the left, 20 at the top).
click_at() { xdotool mousemove $((table_x + 8 + $1)) $((table_y + 20 + $2)) click 1; }
# Control button k, at its design place and 20 x 12 px into it.
button_left=(573 648 718 788 858 648 718 788 858)
button_top=(730 699 699 699 699 731 731 731 731)
click_button() { click_at $((button_left[$1] + 20)) $((button_top[$1] + 12)); }
click_felt() { click_at 150 200; }  # bare felt, clear of the walls and the boards
packets() { grep -c "^packet command $1 " "$work/sim.log"; }

# ---- pop-ups above the table, each opened by one click ----
for step in "5 战绩板" "6 英雄榜" "3 音效设置" "1 聊天"; do
  k=${step%% *} title=${step#* }
  click_button "$k"
  wait_for shown "$title" || fail "one click on button $k showed no \"$title\""
  check_stacking "button $k shows \"$title\""
done
click_felt
wait_for sh -c "! xprop -root _NET_CLIENT_LIST_STACKING | grep -q ','" || fail "a click on the felt left pop-ups shown: $(stacking | tr '\n' '|')"
check_stacking "a click on the felt"

# ---- the buttons that do not open a window, each on its first click ----
click_button 8
wait_for shown "退出" || fail "one click on 退出 showed no exit dialog: $(stacking | tr "\n" "|")"
check_stacking "button 8 shows the exit dialog"
click_button 8
wait_for sh -c "! xprop -root _NET_CLIENT_LIST_STACKING | grep -q ','" || fail "a second click on 退出 left the dialog"
click_button 7
wait_for test -s "$work/opened" || fail "one click on 规则 opened no page"
grep -q "/gameinfo/mj/index.php" "$work/opened" || fail "规则 opened $(cat "$work/opened")"
pass "button 7 opens the rules page"

# ---- a line typed after a click on the felt arrives whole ----
click_felt
xdotool type --delay 30 "hello all"
before=$(packets 19)
click_button 0
wait_for sh -c "[ \$(grep -c '^packet command 19 ' '$work/sim.log') -gt $before ]" || fail "one click on 发送 sent no chat line"
line=$(grep "^packet command 19 " "$work/sim.log" | tail -n 1)
hex=$(printf 'hello all' | od -An -tx1 | tr -d ' \n')
case "$line" in *"$hex"*) pass "the typed line arrives whole: $line" ;; *) fail "the chat line lost keys: $line (wanted $hex)" ;; esac

# ---- a board dragged by 100 px moves by 100 px; the next click is not lost ----
click_button 5
wait_for shown "战绩板" || fail "no results board for the drag"
board=$(xdotool search --name '^战绩板$' | head -n 1)
eval "$(xdotool getwindowgeometry --shell "$board")"
bx=$X by=$Y
xdotool mousemove $((bx + 300)) $((by + 12)) mousedown 1
for dx in 20 40 60 80 100; do xdotool mousemove $((bx + 300 + dx)) $((by + 12)); sleep 0.05; done
xdotool mouseup 1
board_at() {
  eval "$(xdotool getwindowgeometry --shell "$board")"
  [ "$X" -eq "$1" ] && [ "$Y" -eq "$2" ]
}
wait_s=2 wait_for board_at $((bx + 100)) "$by" || fail "the board went from ($bx, $by) to ($X, $Y), not 100 px right"
pass "the board moved by 100 px"
xdotool mousemove $((bx + 150)) $((by + 12)) click 1
sleep 0.5  # a move would have come by now
board_at $((bx + 100)) "$by" || fail "a click without a move moved the board to ($X, $Y)"
# The board's close box (its right close picture, 9270 and 120 twips into it).
xdotool mousemove $((bx + 100 + 618 + 10)) $((by + 8 + 10)) click 1
wait_for sh -c "! xprop -root _NET_CLIENT_LIST_STACKING | grep -q ','" || fail "one click on the board's close box left it shown"
pass "one click on the board's close box closes it"
click_button 3
wait_for shown "音效设置" || fail "the first click on 设置 after a drag was lost"
check_stacking "button 3 after a drag"
click_felt

# ---- 隐藏 minimises the table on its first click ----
click_button 4
wait_for sh -c "xprop -id $table _NET_WM_STATE | grep -q _NET_WM_STATE_HIDDEN" || fail "one click on 隐藏 did not minimise the table"
pass "button 4 minimises the table"
xdotool windowactivate "$table" 2>/dev/null || xdotool windowmap "$table"
wait_for sh -c "! xprop -id $table _NET_WM_STATE | grep -q _NET_WM_STATE_HIDDEN" || fail "the table was not restored"

# ---- the table window dragged by its title bar moves with the pointer; the next click is not lost ----
xdotool mousemove $((table_x + 400)) $((table_y + 8)) mousedown 1
for step in 1 2 3 4; do xdotool mousemove $((table_x + 400 + 10 * step)) $((table_y + 8 + 5 * step)); sleep 0.05; done
xdotool mouseup 1
table_at() {
  eval "$(xdotool getwindowgeometry --shell "$table")"
  [ "$X" -eq "$1" ] && [ "$Y" -eq "$2" ]
}
wait_s=2 wait_for table_at $((table_x + 40)) $((table_y + 20)) ||
  fail "the table went from ($table_x, $table_y) to ($X, $Y), not by (40, 20)"
pass "the table window moved by its title bar"
table_x=$X table_y=$Y
click_button 6
wait_for shown "英雄榜" || fail "the first click on 历史 after the table's move was lost"
check_stacking "button 6 after the table's move"

# ---- a stopped lobby-standin takes the client with it ----
kill -TERM "$standin"
wait_s=5 wait_for sh -c "! xdotool search --name '^qarvo\$' >/dev/null 2>&1" || fail "the client outlived lobby-standin's SIGTERM"
pass "SIGTERM to lobby-standin ends the client"
echo "all steps passed"
