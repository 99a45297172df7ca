#!/usr/bin/env bash
# The LV2 editor's benchmark under an Xvfb of its own, with an empty settings store.
# Usage: bench/lv2/run-ui-bench.sh [BUILD_DIR]
set -euo pipefail
build=${1:-build}
scratch=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$scratch/display" >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; rm -rf "$scratch"' EXIT
for _ in $(seq 100); do [[ -s $scratch/display ]] && break; sleep 0.05; done
STERVANE_X11_DISPLAY=:$(head -n1 "$scratch/display") STERVANE_REGISTRY=$scratch/none.reg \
  "$build/bench/lv2/bench_lv2_ui"
