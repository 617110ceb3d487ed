#!/usr/bin/env bash
# Installs the dependencies, checks the formatting, builds, and runs the whole test suite; then
# the serial-port component's tests again under ThreadSanitizer and AddressSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/check-format.sh # every tracked C++ file as the root's .clang-format makes it
jobs="$(nproc)"
export QT_QPA_PLATFORM=offscreen

cmake -S . -B build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/test --parallel "$jobs"
ctest --test-dir build/test --output-on-failure --parallel "$jobs"

for sanitizer in thread address; do
  dir="build/$sanitizer"
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Debug -DSERIALTERM_SANITIZE="$sanitizer"
  cmake --build "$dir" --parallel "$jobs" --target comm_tests
  # -L takes a regular expression: anchored, so the commands label does not match too.
  ctest --test-dir "$dir" --output-on-failure -L '^comm$'
done
