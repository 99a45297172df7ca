#!/usr/bin/env bash
# Installs what is needed, builds everything (warnings are errors) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh -DSTERVANE_WERROR=ON -DBUILD_TESTING=ON -DSTERVANE_BENCH=ON
cd build
ctest --output-on-failure --no-tests=error -j "$(nproc)"
