#!/usr/bin/env bash
# The main job: install what is needed, build, and render a demo through the module.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh -DSTERVANE_BENCH=OFF -DBUILD_TESTING=OFF
mkdir -p build/demo
# Three seconds of a stereo chord: 220 Hz on the left, 330 Hz on the right.
sox -q -n -r 44100 -c 2 -b 16 build/demo/input.wav synth 3 sine 220 sine 330 gain -6
SETTINGS=(--set pan=-32 --set separation=-48 --set phase=256 --set position=0)
build/dist/bin/stervane render build/demo/input.wav build/demo/output.wav "${SETTINGS[@]}"
build/dist/bin/stervane info "${SETTINGS[@]}"
echo "Demo written to build/demo/output.wav"
