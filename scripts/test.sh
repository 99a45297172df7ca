#!/usr/bin/env bash
# Installs what is needed, builds everything as a Release build (warnings are errors) and runs
# every test; then builds again with AddressSanitizer and UBSan into build-asan and runs every test
# there too, and runs the tests labelled threads under ThreadSanitizer in build-tsan; then runs
# every fuzzer briefly (Clang, build-fuzz). Last, a build with Clang shows that the other compiler
# raises no warning either (built only: the tests ran above). Each build is made once: the tested
# Release build is also the check of GCC's warnings at the highest optimisation level. The test
# builds keep line tables only: every build of a run shares one disk, and full debug information
# tripled their size.
set -euo pipefail
cd "$(dirname "$0")/.."
stage() { echo "== $* ($(date +%T)) =="; }
# ccache finds objects of any clone of the project: paths relative to the clone, the build folder
# left out of the hash.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD} CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
scripts/install-deps.sh
stage "Release build with GCC, and every test"
scripts/build.sh -DSTERVANE_WERROR=ON -DCMAKE_BUILD_TYPE=Release -DSTERVANE_LINE_TABLES=ON \
  -DBUILD_TESTING=ON -DSTERVANE_BENCH=ON
# One Xvfb at depth 24 for the tests labelled x11, given to them alone (the rest stay headless);
# stopped by its pid however the script ends. -noreset: a server resets whenever its last client
# leaves, and a test connecting meanwhile is refused.
XVFB_DISPLAY=:$((90 + RANDOM % 400))
Xvfb "$XVFB_DISPLAY" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
XVFB_PID=$!
trap 'kill "$XVFB_PID" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  [[ -e /tmp/.X11-unix/X${XVFB_DISPLAY#:} ]] && break
  sleep 0.1
done
if [[ -e /tmp/.X11-unix/X${XVFB_DISPLAY#:} ]]; then
  export STERVANE_X11_DISPLAY=$XVFB_DISPLAY
else
  echo "Xvfb did not start within 5 s: the x11 tests will skip"
fi
(cd build && ctest --output-on-failure --no-tests=error -j "$(nproc)")
stage "the same tests under AddressSanitizer and UBSan"
BUILD_DIR=build-asan scripts/build.sh -DSTERVANE_WERROR=ON -DSTERVANE_LINE_TABLES=ON -DBUILD_TESTING=ON -DSTERVANE_BENCH=OFF \
  -DSTERVANE_ASAN=ON -DCMAKE_BUILD_TYPE=Debug
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
(cd build-asan && ctest --output-on-failure --no-tests=error -j "$(nproc)")
stage "the tests labelled threads under ThreadSanitizer"
# Only what those tests need is built; a suite that adds tests labelled threads adds its targets.
THREAD_TEST_TARGETS=(win_thread_tests framework_timer_tests controls_drawing_tests editor_192_tests)
TSAN=-fsanitize=thread
cmake -S . -B build-tsan -G Ninja -DSTERVANE_WERROR=ON -DSTERVANE_LINE_TABLES=ON -DBUILD_TESTING=ON -DSTERVANE_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_FLAGS=$TSAN -DCMAKE_CXX_FLAGS=$TSAN \
  -DCMAKE_EXE_LINKER_FLAGS=$TSAN -DCMAKE_SHARED_LINKER_FLAGS=$TSAN -DCMAKE_MODULE_LINKER_FLAGS=$TSAN >/dev/null
cmake --build build-tsan -j "$(nproc)" --target "${THREAD_TEST_TARGETS[@]}"
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
(cd build-tsan && ctest -L threads --output-on-failure --no-tests=error -j "$(nproc)")
stage "every fuzzer for 20 seconds"
for target in fuzz_state fuzz_texts fuzz_bmp fuzz_png fuzz_tga fuzz_webp fuzz_font_files fuzz_font_texts; do
  scripts/fuzz.sh "$target" 20
done
stage "build with Clang"
BUILD_DIR=build-clang scripts/build.sh -DSTERVANE_WERROR=ON -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DSTERVANE_LINE_TABLES=ON -DBUILD_TESTING=OFF -DSTERVANE_BENCH=OFF
stage "done"
