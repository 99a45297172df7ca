#!/usr/bin/env bash
# jalv, a real-time LV2 host, loads the bundle under a JACK server of its own (the dummy
# driver, no sound card), and moves the phase and its position while audio runs: the worker
# resizes the delay line beside the audio thread. The values must come back as set, the host
# must exit cleanly and the wrapper must report nothing.
#
# Usage: jalv-smoke.sh DIST_DIR
set -euo pipefail
dist=$1
for needed in jackd jack_wait jalv; do
  if ! command -v "$needed" >/dev/null; then
    echo "$needed is not installed (jackd2, jalv)"
    exit 77
  fi
done

scratch=$(mktemp -d)
jackd_pid=""
cleanup() {
  [[ -n $jackd_pid ]] && kill "$jackd_pid" 2>/dev/null && wait "$jackd_pid" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT

export JACK_DEFAULT_SERVER=stervane-lv2-$$
export STERVANE_REGISTRY=$scratch/registry.reg  # empty: the bundle must lead the module itself
jackd --no-realtime -d dummy -r 44100 -p 256 >"$scratch/jackd.log" 2>&1 &
jackd_pid=$!
# Beside other tests on a busy machine the server can take seconds to come up.
jack_wait -w -t 20 >/dev/null 2>&1 || { echo "the JACK server did not start:"; cat "$scratch/jackd.log"; exit 1; }

{
  echo "phase = 226"
  sleep 0.5
  echo "position = 0"
  sleep 0.5
  echo "pan = -40"
  sleep 0.5
  echo "controls"
  sleep 0.5
} | LV2_PATH=$dist/lv2 timeout 30 jalv -n stervane-smoke urn:stervane:pelto-stervane >"$scratch/jalv.log" 2>&1 || {
  echo "jalv failed:"; cat "$scratch/jalv.log"; exit 1
}

failed=0
# The last listing of the controls, after "controls" was typed.
listing=$(awk '/^> pan = /{found=1; sub(/^> /, "")} found' "$scratch/jalv.log")
for expected in "pan = -40.000000" "phase = 226.000000" "position = 0.000000" "volume = 256.000000"; do
  if ! grep -qx "$expected" <<<"$listing"; then
    echo "missing in the controls listing: $expected"
    failed=1
  fi
done
if grep -q "stervane.lv2:\|PeltoPlug:" "$scratch/jalv.log"; then
  echo "the wrapper or the module reported an error"
  failed=1
fi
if [[ -e $STERVANE_REGISTRY ]]; then
  echo "loading the bundle wrote the settings store"
  failed=1
fi
if ((failed)); then
  cat "$scratch/jalv.log"
  exit 1
fi
echo "jalv ran the bundle: $(tr '\n' ' ' <<<"$listing")"
