#!/usr/bin/env bash
# Builds one libFuzzer target of fuzz/ with Clang into build-fuzz (or $FUZZ_BUILD_DIR) and runs it
# for SECONDS over a scratch copy of its seed corpus: scripts/fuzz.sh TARGET SECONDS [libFuzzer
# options…]. New inputs stay in the scratch corpus; a crashing input is written to
# build-fuzz/artifacts/ and the script fails. TARGET is a name such as fuzz_png.
set -euo pipefail
cd "$(dirname "$0")/.."
TARGET=${1:?usage: scripts/fuzz.sh TARGET SECONDS [libFuzzer options…]}
SECONDS_TO_RUN=${2:?usage: scripts/fuzz.sh TARGET SECONDS [libFuzzer options…]}
shift 2
BUILD_DIR=${FUZZ_BUILD_DIR:-build-fuzz}
if [[ ! -f "$BUILD_DIR/build.ninja" ]]; then
  CC=clang CXX=clang++ cmake -S . -B "$BUILD_DIR" -G Ninja -DSTERVANE_FUZZ=ON -DBUILD_TESTING=OFF \
    -DSTERVANE_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$BUILD_DIR" -j "$(nproc)" --target "$TARGET"
SEEDS=fuzz/corpus/${TARGET#fuzz_}
SCRATCH="$BUILD_DIR/corpus/$TARGET"
mkdir -p "$SCRATCH" "$BUILD_DIR/artifacts"
export STERVANE_REGISTRY="$PWD/$BUILD_DIR/tests/registry.reg"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
# One process, 2 GB of memory at most; an input that takes over 20 s counts as a failure.
"$BUILD_DIR/fuzz/$TARGET" -max_total_time="$SECONDS_TO_RUN" -rss_limit_mb=2048 -timeout=20 \
  -artifact_prefix="$BUILD_DIR/artifacts/$TARGET-" -print_final_stats=1 "$@" "$SCRATCH" "$SEEDS"
