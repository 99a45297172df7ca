#!/usr/bin/env bash
# Installs what is needed, builds everything (warnings are errors) and runs every test; then
# builds again with AddressSanitizer and UBSan into build-asan and runs every test there too;
# then runs every fuzzer briefly (Clang, build-fuzz). Last, a Release build with GCC and a build
# with Clang show that the other optimisation level and the other compiler raise no warning either
# (built only: the tests ran above).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh -DSTERVANE_WERROR=ON -DBUILD_TESTING=ON -DSTERVANE_BENCH=ON
(cd build && ctest --output-on-failure --no-tests=error -j "$(nproc)")
echo "== the same tests under AddressSanitizer and UBSan =="
BUILD_DIR=build-asan scripts/build.sh -DSTERVANE_WERROR=ON -DBUILD_TESTING=ON -DSTERVANE_BENCH=OFF \
  -DSTERVANE_ASAN=ON -DCMAKE_BUILD_TYPE=Debug
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
(cd build-asan && ctest --output-on-failure --no-tests=error -j "$(nproc)")
echo "== every fuzzer for 20 seconds =="
for target in fuzz_state fuzz_texts fuzz_bmp fuzz_png fuzz_tga fuzz_webp fuzz_font_files fuzz_font_texts; do
  scripts/fuzz.sh "$target" 20
done
echo "== Release build with GCC =="
BUILD_DIR=build-release scripts/build.sh -DSTERVANE_WERROR=ON -DCMAKE_BUILD_TYPE=Release \
  -DBUILD_TESTING=OFF -DSTERVANE_BENCH=OFF
echo "== build with Clang =="
BUILD_DIR=build-clang scripts/build.sh -DSTERVANE_WERROR=ON -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DBUILD_TESTING=ON -DSTERVANE_BENCH=ON
