#!/usr/bin/env bash
# Configures, builds and runs every test: the RelWithDebInfo build, the sanitizer build, and the
# libFuzzer targets for a bounded number of runs.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
for preset in default asan fuzz; do
  echo "=== $preset ==="
  cmake --preset "$preset"
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset"
done
