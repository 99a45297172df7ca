#!/usr/bin/env bash
# The editor's figures from one run:
# - request 35 beside painting the panel (the blue-green-red copy is the difference), a
#   MouseTracker tick against a 16.7 ms frame, wallpaper tiling against a plain fill;
# - under X (STERVANE_X11_DISPLAY, e.g. an Xvfb), putting a 400 x 110 window on the screen with
#   MIT-SHM against composing the panel at that size;
# - the wall time of `stervane snapshot` at 1x and 2x beside `stervane info`, which starts the
#   same way (best of REPEATS runs each).
#
# Usage: bench/framework/run-editor-bench.sh [BUILD_DIR] [REPEATS]
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
repeats=${2:-15}
export STERVANE_REGISTRY=$build/tests/registry.reg
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Name and processor time in nanoseconds of each benchmark of a JSON report (steadier than the
# real time on a shared machine).
times() {
  python3 -c '
import json, sys
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if "error_occurred" not in b:
        scale = {"ns": 1, "us": 1e3, "ms": 1e6}[b["time_unit"]]
        print(b["name"], b["cpu_time"] * scale)' "$1"
}

status=0
"$build/bench/framework/editor_bench" --benchmark_min_time=0.5 --benchmark_format=json >"$scratch/editor.json" || status=$?
# The figures are complete before the process ends; a failure while it exits is still told.
[[ $status -eq 0 ]] || echo "editor_bench ended with status $status after its figures" >&2
times "$scratch/editor.json" >"$scratch/times"
if [[ -n ${STERVANE_X11_DISPLAY:-} ]]; then
  "$build/bench/winsys/winsys_x11_bench" --benchmark_filter=BM_PresentShm --benchmark_min_time=0.5 \
    --benchmark_format=json >"$scratch/x11.json"
  times "$scratch/x11.json" >>"$scratch/times"
fi

# Best wall time of a command, in microseconds.
best() {
  local best_us=""
  for ((i = 0; i < repeats; i++)); do
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null
    end=$(date +%s%N)
    local us=$(((end - start) / 1000))
    [[ -z $best_us || $us -lt $best_us ]] && best_us=$us
  done
  echo "$best_us"
}
stervane=$build/dist/bin/stervane
{
  echo "WallInfo $(best env -u DISPLAY "$stervane" info)"
  echo "WallSnapshot1x $(best env -u DISPLAY "$stervane" snapshot "$scratch/1x.png")"
  echo "WallSnapshot2x $(best env -u DISPLAY "$stervane" snapshot "$scratch/2x.png" --scale 2)"
} >>"$scratch/times"

python3 - "$scratch/times" <<'PY'
import sys
t = {}
for line in open(sys.argv[1]):
    name, value = line.split()
    t[name] = float(value)
def us(name): return t[name] / 1e3
for w in (400, 800):
    paint, snap, pack = t[f"BM_PaintPanel/{w}"], t[f"BM_Snapshot/{w}"], t[f"BM_PackRows/{w}"]
    print(f"request 35 at {w} wide: paint {paint/1e3:.1f} us, request {snap/1e3:.1f} us, "
          f"copy adds {100 * (snap - paint) / paint:.1f} % (goal <= 20 %); the packing alone "
          f"{pack/1e3:.1f} us = {100 * pack / paint:.1f} %; a plain fill of the surface "
          f"{t[f'BM_PlainFill/{w}']/1e3:.1f} us")
tick = t["BM_MouseTrackerTick"]
print(f"MouseTracker tick: {tick:.0f} ns = {100 * tick / 16.7e6:.4f} % of a 16.7 ms frame (goal <= 0.2 %)")
print(f"wallpaper tiling {us('BM_WallpaperTiling'):.1f} us against plain fill {us('BM_PlainFill/400'):.1f} us: "
      f"{t['BM_WallpaperTiling'] / t['BM_PlainFill/400']:.2f}x (goal <= 3x)")
if "BM_PresentShm/400" in t:
    put, compose = t["BM_PresentShm/400"], t["BM_PaintPanel/400"]
    print(f"400 x 110 on the screen (MIT-SHM) {put/1e3:.1f} us against composing {compose/1e3:.1f} us: "
          f"{put / compose:.2f}x (goal <= 0.5x)")
else:
    print("no X display: the MIT-SHM put was not measured (set STERVANE_X11_DISPLAY)")
info = t["WallInfo"] / 1e3
for scale in ("1x", "2x"):
    snap = t[f"WallSnapshot{scale}"] / 1e3
    print(f"stervane snapshot {scale}: {snap:.1f} ms wall, stervane info {info:.1f} ms (+{snap - info:.1f} ms)")
PY
