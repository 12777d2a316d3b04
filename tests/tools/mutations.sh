#!/usr/bin/env bash
# Applies each single-line mutation of tests/tools/mutations.txt in turn, rebuilds the test
# binaries its tests live in, runs those tests, reverts, and says whether the tests caught it.
# Run by hand; it is no CTest test.
#
#   tests/tools/mutations.sh [options] [data file]
#     --in-place      mutate this checkout and build/default (its sources must be committed)
#     --scratch DIR   the copy to work in (default: build/mutation-tree, where ccache finds the
#                     objects of build/default); kept afterwards
#     --only REGEX    only the entries whose "file:line note" matches REGEX (bash =~)
#     --jobs N        build and test jobs (default 6)
#
# Without --in-place the tree (less .git and build/) is copied to the scratch directory and
# configured there with the default preset and ccache, so this checkout stays untouched.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
data="$root/tests/tools/mutations.txt"
in_place=0
scratch=""
only=""
jobs=6
while [ $# -gt 0 ]; do
  case "$1" in
    --in-place) in_place=1 ;;
    --scratch) scratch=$2; shift ;;
    --only) only=$2; shift ;;
    --jobs) jobs=$2; shift ;;
    -h|--help) sed -n 2,14p "$0"; exit 0 ;;
    *) data=$(cd "$(dirname "$1")" && pwd)/$(basename "$1") ;;
  esac
  shift
done

export CCACHE_BASEDIR=${CCACHE_BASEDIR:-/work} CCACHE_NOHASHDIR=1 QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  XDG_RUNTIME_DIR=$(mktemp -d)
  export XDG_RUNTIME_DIR
fi

if [ "$in_place" = 1 ]; then
  tree=$root
  if [ -n "$(git -C "$root" status --porcelain -- src)" ]; then
    echo "mutations: src/ has uncommitted changes; commit them or run without --in-place" >&2
    exit 2
  fi
else
  tree=${scratch:-$root/build/mutation-tree}
  mkdir -p "$tree"
  echo "mutations: copying the tree to $tree"
  # Files since removed from the checkout must not stay in the copy; its build/ is kept for speed.
  find "$tree" -mindepth 1 -maxdepth 1 ! -name build -exec rm -rf {} +
  (cd "$root" && tar --exclude=./.git --exclude=./build -cf - .) | (cd "$tree" && tar -xmf -)
  find "$tree/src" -name '*.mutation-original' -delete
fi
build=$tree/build/default
if [ ! -f "$build/CMakeCache.txt" ]; then
  (cd "$tree" && cmake --preset default -DCMAKE_CXX_COMPILER_LAUNCHER=ccache \
    -DCMAKE_C_COMPILER_LAUNCHER=ccache >/dev/null)
fi
echo "mutations: building $build"
cmake --build "$build" -j "$jobs" >/dev/null

log=$(mktemp)
caught=0 survived=0 stale=0 nobuild=0
results=()
# One entry a line, fields apart by tabs: flag, file:line, original, replacement, tests, note.
while IFS=$'\t' read -r flag where original replacement tests note; do
  case "$flag" in ''|'#'*) continue ;; esac
  if [ -n "$only" ] && ! [[ "$where $note" =~ $only ]]; then continue; fi
  file=src/${where%%:*}
  line=${where##*:}
  if ! python3 "$root/tests/tools/mutate.py" apply "$tree/$file" "$line" "$original" "$replacement"; then
    results+=("STALE     $where  $note")
    stale=$((stale + 1))
    continue
  fi
  # The tests: a ctest regex, or @binary[,binary] for every test of those binaries.
  mapfile -t picked < <(python3 "$root/tests/tools/mutate.py" tests "$build" "$tests")
  regex=${picked[0]:-}
  targets=("${picked[@]:1}")
  verdict=""
  if [ -z "$regex" ] || [ ${#targets[@]} -eq 0 ]; then
    verdict="NO TESTS "
    survived=$((survived + 1))
  elif ! cmake --build "$build" -j "$jobs" --target "${targets[@]}" >"$log" 2>&1; then
    verdict="NO BUILD "
    nobuild=$((nobuild + 1))
  elif ctest --test-dir "$build" -j "$jobs" --timeout 300 -R "$regex" >"$log" 2>&1; then
    verdict="SURVIVED "
    survived=$((survived + 1))
  else
    verdict="caught   "
    caught=$((caught + 1))
  fi
  python3 "$root/tests/tools/mutate.py" revert "$tree/$file"
  results+=("$verdict $where  $note")
  echo "$verdict $where  $note"
done <"$data"

# The reverted sources built again, so the tree's binaries are those of the real code.
cmake --build "$build" -j "$jobs" >/dev/null || true
rm -f "$log"
echo
echo "mutations: $caught caught, $survived survived, $nobuild did not build, $stale not found (entries to refresh)"
[ "$survived" -eq 0 ] && [ "$stale" -eq 0 ]
