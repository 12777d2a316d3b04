#!/usr/bin/env bash
# Makes the sound files the client plays, as placeholders for running it here: the table's effects
# and background music (sox) in <bindir>/../common/music/, and the players' voices (espeak-ng,
# Mandarin) in <bindir>/../common/dorv/. <bindir> is the folder of the built program. Files that
# exist are kept, so real recordings put there win.
#
# usage: scripts/make-sounds.sh <bindir>
set -euo pipefail

bindir=${1:?usage: $0 <bindir>}
music="$bindir/../common/music"
dorv="$bindir/../common/dorv"
mkdir -p "$music" "$dorv"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
made=0

# Each file is written beside its place and moved there whole, so an interrupted run leaves no
# half file that a later run would keep.
effect() {  # effect <name> <sox synth arguments...>
  local out="$music/$1"
  shift
  [ -e "$out" ] && return 0
  sox -q -n -r 44100 -c 2 -b 16 "$out.part.wav" "$@"
  mv "$out.part.wav" "$out"
  made=$((made + 1))
}

say() {  # say <file> <espeak voice> <text>
  local out="$dorv/$1"
  [ -e "$out" ] && return 0
  espeak-ng -v "$2" -s 150 -w "$out.part.wav" "$3"
  mv "$out.part.wav" "$out"
  made=$((made + 1))
}

# The background music loops: a short pentatonic phrase, plucked.
if [ ! -e "$music/majiang.wav" ]; then
  notes=(E4 G4 A4 C5 A4 G4 E4 D4 C4 D4 E4 G4 E4 D4 C4 C4)
  parts=()
  for i in "${!notes[@]}"; do
    sox -q -n -r 44100 -c 2 -b 16 "$work/note$i.wav" synth 0.32 pluck "${notes[$i]}" gain -9 fade 0 0.32 0.12
    parts+=("$work/note$i.wav")
  done
  sox -q "${parts[@]}" "$music/majiang.wav.part.wav"
  mv "$music/majiang.wav.part.wav" "$music/majiang.wav"
  made=$((made + 1))
fi
effect dapai.wav synth 0.09 pluck 1400 gain -4 fade 0 0.09 0.06                     # a tile put down
effect qupai.wav synth 0.05 square 900 gain -14 fade 0 0.05 0.04                     # tiles dealt
effect xipai.wav synth 1.2 brownnoise tremolo 14 70 gain -12 fade 0.1 1.2 0.3       # the wall built
effect zhise.wav synth 0.7 whitenoise gain -14 highpass 1500 tremolo 16 90 fade 0 0.7 0.2  # dice
effect tishi.wav synth 0.15 sine 880 gain -8 fade 0 0.15 0.05                        # countdown alert
effect lianwex.wav synth 0.8 sine 400-1600 gain -10 fade 0.05 0.8 0.2                # wild tiles run

# The voices a seat can get from the server's voice pick: voice set 27; female voices (sex 0,
# variant 2) numbers 10, 20, 30; male voices (sex 1, variant 3) numbers 10, 20, 30, 40.
voices=(
  "v271002 cmn+f2" "v272002 cmn+f3" "v273002 cmn+f4"
  "v271013 cmn+m2" "v272013 cmn+m3" "v273013 cmn+m4" "v274013 cmn+m6"
)
ranks=(一 二 三 四 五 六 七 八 九)
honours=(东风 南风 西风 北风 红中 发财 白板)

# Quick phrases are the lines of chat.ini (GBK) beside the program, when it is there.
phrases=()
if [ -f "$bindir/chat.ini" ]; then
  while IFS=$'\t' read -r list number text; do
    phrases+=("$list"$'\t'"$number"$'\t'"$text")
  done < <(iconv -f GBK -t UTF-8 "$bindir/chat.ini" | tr -d '\r' | awk '
    /^\[/ { section = $0; gsub(/[][ \t]/, "", section); next }
    section ~ /^Phrase[12]$/ && /=/ {
      key = substr($0, 1, index($0, "=") - 1); value = substr($0, index($0, "=") + 1)
      gsub(/^[ \t]+|[ \t]+$/, "", key); gsub(/^[ \t]+|[ \t]+$/, "", value)
      if (key ~ /^[0-9]+$/ && value != "") printf "%s\t%d\t%s\n", substr(section, 7), key, value
    }')
else
  echo "make-sounds: no $bindir/chat.ini, so no quick-phrase voices" >&2
fi

for entry in "${voices[@]}"; do
  read -r prefix voice <<<"$entry"
  # Claims and the claim buttons: chi, peng, the kongs, hu.
  say "${prefix}01.wav" "$voice" 吃
  say "${prefix}02.wav" "$voice" 碰
  say "${prefix}03.wav" "$voice" 杠
  say "${prefix}04.wav" "$voice" 红中杠
  say "${prefix}05.wav" "$voice" 杠
  say "${prefix}09.wav" "$voice" 胡
  # Discards: the suit digit (1 honours, 2 bamboo, 8 characters, 4 dots) and the rank.
  for r in 1 2 3 4 5 6 7; do say "${prefix}1$r.wav" "$voice" "${honours[$((r - 1))]}"; done
  for r in 1 2 3 4 5 6 7 8 9; do
    say "${prefix}2$r.wav" "$voice" "${ranks[$((r - 1))]}条"
    say "${prefix}8$r.wav" "$voice" "${ranks[$((r - 1))]}万"
    say "${prefix}4$r.wav" "$voice" "${ranks[$((r - 1))]}筒"
  done
  for phrase in "${phrases[@]}"; do
    IFS=$'\t' read -r list number text <<<"$phrase"
    say "${prefix}00${list}0${number}.wav" "$voice" "$text"
  done
done

echo "make-sounds: $made files made in $music and $dorv"
