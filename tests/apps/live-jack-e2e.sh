#!/usr/bin/env bash
# stervane live without its editor under a JACK server of the script's own (the dummy backend),
# measured by the JACK probe (four mix coefficients and the right channel's lag):
#   a table of --set and --preset starts, each ended by another signal (SIGTERM, SIGHUP, SIGINT):
#     the probe hears the settings, the settings line is printed at the start and at the end,
#     the exit status is 0 and --save holds the state `stervane state save` gives;
#   a phase change typed while running: the lag follows, the settings line is printed again,
#     and no period went out silent; the server's period changed while running: the same lag;
#   with its editor under an Xvfb (when Xvfb and xdotool are there): a wheel notch up on the
#     volume knob is heard, and Escape prints the settings and writes --save;
#   jalv (when it is there) lists the bundle's factory presets, loads one, and the probe hears it;
#   the server killed: exit status 1, one line, --save still written.
# Every process is stopped by its pid, however the script ends.
#
# Usage: live-jack-e2e.sh DIST_DIR PROBE
set -Eeuo pipefail
dist=$1
probe=$2
stervane=$dist/bin/stervane
client=stervane-live-e2e
# The probe's measurements, shared with the jalv end-to-end scripts.
e2e=$(cd "$(dirname "$0")/../lv2/e2e" && pwd)

for needed in jackd jack_wait jack_lsp jack_bufsize stdbuf python3; do
  if ! command -v "$needed" >/dev/null; then
    echo "$needed is not installed (scripts/install-deps.sh installs it)"
    exit 77
  fi
done

scratch=$(mktemp -d)
jackd_pid="" live_pid="" xvfb_pid=""
stop() {
  local pid=$1
  [[ -n $pid ]] || return 0
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}
cleanup() {
  stop "$live_pid"
  stop "$jackd_pid"
  stop "$xvfb_pid"
  rm -rf "$scratch"
}
trap cleanup EXIT
trap 'echo "FAILED: line $LINENO: $BASH_COMMAND"' ERR
fail() {
  echo "FAILED: $*"
  for log in live.out live.err jackd.log; do
    [[ -s $scratch/$log ]] && { echo "--- $log:"; cat "$scratch/$log"; }
  done
  exit 1
}

# One name for every run: the server this test kills stays in JACK's registry of servers, which
# has room for eight, until a server of the same name starts again and takes its place.
export JACK_DEFAULT_SERVER=stervane_live_e2e
jackd -n "$JACK_DEFAULT_SERVER" --no-realtime -d dummy -r 48000 -p 256 >"$scratch/jackd.log" 2>&1 &
jackd_pid=$!
jack_wait -w -t 10 >/dev/null 2>&1 || fail "the JACK server did not start"

# settings_lines: how many lines of the live program's output are settings lines.
settings_lines() { grep -c '^pan ' "$scratch/live.out" || true; }

# start_live ARGS…: stervane live with ARGS (without its editor unless $editor is set), its
# standard input on descriptor 4.
editor=""
start_live() {
  rm -f "$scratch/in" "$scratch/saved.state"
  mkfifo "$scratch/in"
  "$stervane" live ${editor:---no-editor} --name "$client" --save "$scratch/saved.state" "$@" \
    <"$scratch/in" >"$scratch/live.out" 2>"$scratch/live.err" &
  live_pid=$!
  exec 4>"$scratch/in"
  # The ports exist before the client is active; the settings line is printed once it is.
  for _ in $(seq 100); do
    [[ $(settings_lines) -ge 1 ]] && jack_lsp 2>/dev/null | grep -qx "$client:out_2" && return 0
    kill -0 "$live_pid" 2>/dev/null || fail "stervane live ended at the start"
    sleep 0.05
  done
  fail "stervane live did not join the graph"
}
# end_live SIGNAL: the exit status in $status.
status=0
end_live() {
  kill -s "$1" "$live_pid"
  status=0
  wait "$live_pid" || status=$?
  live_pid=""
  exec 4>&-
}

source "$e2e/mix-lib.sh"

# ---- a table of starts: ARGUMENTS | c0 c1 c2 c3 lag, each ended by the next signal.
# Volume 128 is a gain of 0.2317; separation 96 keeps 0.625 and blends in 0.46875; pan -38 keeps
# 0.7031 of the right; phase 239 is 12.08 ms, 580 frames at 48 kHz.
cases=(
  "|1 1 0 0 0"
  "--set volume=128|0.2317 0.2317 0 0 0"
  "--set pan=64 --set inversion=right|0.5 -1 0 0 0"
  "--preset near-mono|0.625 0.625 0.46875 0.46875 0"
  "--preset Polarité_gauche_corrigée|-1 1 0 0 0"
  "--preset balance-30-left|1 0.7031 0 0 0"
  "--preset haas-right-12ms|1 1 0 0 580"
)
signals=(TERM HUP INT)
index=0
for entry in "${cases[@]}"; do
  arguments=${entry%%|*}
  read -r c0 c1 c2 c3 lag <<<"${entry#*|}"
  # Names with spaces travel with underscores in the table.
  read -ra words <<<"$arguments"
  words=("${words[@]//_/ }")
  signal=${signals[$((index % 3))]}
  index=$((index + 1))
  echo "case: ${words[*]:-(defaults)}, ended by SIG$signal"
  expected=$("$stervane" info "${words[@]}" | head -n1)
  "$stervane" state save "$scratch/expected.state" "${words[@]}"
  start_live "${words[@]}"
  measure
  expect_mix c0 "$c0"
  expect_mix c1 "$c1"
  expect_mix c2 "$c2"
  expect_mix c3 "$c3"
  expect_mix lag "$lag" 0
  end_live "$signal"
  [[ $status -eq 0 ]] || fail "SIG$signal ended it with status $status"
  [[ $(settings_lines) -eq 2 ]] || fail "the settings line is printed at the start and at the end"
  [[ $(head -n1 "$scratch/live.out") == "$expected" && $(tail -n1 "$scratch/live.out") == "$expected" ]] ||
    fail "the settings line is not '$expected'"
  cmp -s "$scratch/saved.state" "$scratch/expected.state" || fail "--save does not hold the settings"
  [[ ! -s $scratch/live.err ]] || fail "stervane live wrote to stderr"
done

# ---- a phase change while running: phase 256 is 15.32 ms (735 frames), -239 delays the left.
echo "case: the phase typed while running"
start_live
measure
expect_mix lag 0 0
for change in "phase=256|735" "phase=-239|-580" "position=pre|-580"; do
  lines=$(settings_lines)
  echo "${change%|*}" >&4
  for _ in $(seq 100); do [[ $(settings_lines) -gt $lines ]] && break; sleep 0.05; done
  [[ $(settings_lines) -gt $lines ]] || fail "no settings line after ${change%|*}"
  measure
  expect_mix lag "${change#*|}" 0
  expect_mix c0 1
  expect_mix c1 1
done
# Periods of 1024 and 128 frames: the same lag. (Longer periods are rendered in parts, as the
# real-time test shows; the probe cannot line up a graph of 2048-frame periods.)
for period in 1024 128 256; do
  jack_bufsize "$period" >/dev/null
  [[ $(jack_bufsize) == "$period" ]] || fail "the server did not take a period of $period"
  sleep 0.3
  measure
  expect_mix lag -580 0
done
echo "loudness=3" >&4
sleep 0.3
end_live TERM
[[ $status -eq 0 ]] || fail "SIGTERM ended it with status $status"
grep -q "silent" "$scratch/live.err" && fail "periods went out silent while the phase changed"
[[ $(grep -c . "$scratch/live.err") -eq 1 ]] || fail "the refused line is one error line"
"$stervane" state save "$scratch/expected.state" --set phase=-239 --set position=pre
cmp -s "$scratch/saved.state" "$scratch/expected.state" || fail "--save does not hold the typed settings"

# ---- with the editor: a wheel notch up on the volume knob (at 367,74 on the panel) is heard
# (volume 272, a gain of 1.178); Escape ends it with the settings printed and saved.
if command -v Xvfb >/dev/null && command -v xdotool >/dev/null && command -v xwininfo >/dev/null; then
  echo "case: the editor under Xvfb"
  if [[ -n ${LIVE_E2E_DISPLAY:-} ]]; then
    Xvfb ":$LIVE_E2E_DISPLAY" -screen 0 1280x1024x24 -nolisten tcp -noreset >"$scratch/xvfb.log" 2>&1 &
    xvfb_pid=$!
    echo "$LIVE_E2E_DISPLAY" >"$scratch/display"
    sleep 0.5
  else
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$scratch/display" >"$scratch/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do [[ -s $scratch/display ]] && break; sleep 0.05; done
  fi
  [[ -s $scratch/display ]] || fail "Xvfb did not start"
  export DISPLAY=:$(head -n1 "$scratch/display")
  editor=" "
  start_live
  window=""
  for _ in $(seq 100); do
    window=$(xwininfo -root -tree 2>/dev/null | awk '/"Stervane/ {print $1; exit}' || true)
    [[ -n $window ]] && break
    sleep 0.05
  done
  [[ -n $window ]] || fail "no editor window"
  sleep 0.5
  x=$(xwininfo -id "$window" | awk '/Absolute upper-left X/ {print $4}')
  y=$(xwininfo -id "$window" | awk '/Absolute upper-left Y/ {print $4}')
  xdotool mousemove $((x + 367)) $((y + 74))
  sleep 0.3
  lines=$(settings_lines)
  xdotool click 4
  for _ in $(seq 100); do [[ $(settings_lines) -gt $lines ]] && break; sleep 0.05; done
  tail -n1 "$scratch/live.out" | grep -q "volume 85%" || fail "no settings line with the new volume"
  sleep 0.3
  measure
  expect_mix c0 1.178
  expect_mix c1 1.178
  xdotool windowfocus "$window" key Escape
  status=0
  for _ in $(seq 100); do kill -0 "$live_pid" 2>/dev/null || break; sleep 0.05; done
  kill -0 "$live_pid" 2>/dev/null && fail "Escape did not end it"
  wait "$live_pid" || status=$?
  live_pid=""
  exec 4>&-
  [[ $status -eq 0 ]] || fail "Escape ended it with status $status"
  tail -n1 "$scratch/live.out" | grep -q "volume 85%" || fail "Escape did not print the settings"
  "$stervane" state save "$scratch/expected.state" --set volume=272
  cmp -s "$scratch/saved.state" "$scratch/expected.state" || fail "--save does not hold the edited volume"
  editor=""
  unset DISPLAY
  stop "$xvfb_pid"
  xvfb_pid=""
else
  echo "Xvfb, xdotool or xwininfo is missing: the editor's case is left out"
fi

# ---- the bundle's presets in jalv: listed, and one loaded through the control ports is heard.
if command -v jalv >/dev/null; then
  echo "case: a factory preset in jalv"
  rm -f "$scratch/jalv-in"
  mkfifo "$scratch/jalv-in"
  LV2_PATH=$dist/lv2 stdbuf -oL jalv -n "$client" urn:stervane:pelto-stervane <"$scratch/jalv-in" >"$scratch/jalv.log" 2>&1 &
  live_pid=$!
  exec 4>"$scratch/jalv-in"
  for _ in $(seq 100); do jack_lsp 2>/dev/null | grep -qx "$client:out_right" && break; sleep 0.05; done
  echo "presets" >&4
  sleep 0.5
  [[ $(grep -c '#preset-' "$scratch/jalv.log") -eq 8 ]] || fail "jalv does not list the eight presets"
  echo "preset urn:stervane:pelto-stervane#preset-left-polarity-fix" >&4
  sleep 0.5
  measure
  expect_mix c0 -1
  expect_mix c1 1
  exec 4>&-
  stop "$live_pid"
  live_pid=""
else
  echo "jalv is missing: the presets in a host are left out"
fi

# ---- the server killed under it.
echo "case: the JACK server killed"
start_live --set volume=300
kill -KILL "$jackd_pid"
wait "$jackd_pid" 2>/dev/null || true
jackd_pid=""
# A killed server leaves its semaphores and socket behind; later servers on this machine
# should not meet them.
rm -f /dev/shm/jack_sem.*_"$JACK_DEFAULT_SERVER"_* /dev/shm/jack_"$JACK_DEFAULT_SERVER"_*
status=0
for _ in $(seq 100); do kill -0 "$live_pid" 2>/dev/null || break; sleep 0.05; done
wait "$live_pid" || status=$?
live_pid=""
exec 4>&-
[[ $status -eq 1 ]] || fail "the server's end gave status $status, not 1"
[[ $(grep -c . "$scratch/live.err") -eq 1 ]] && grep -q "JACK server went away" "$scratch/live.err" ||
  fail "the server's end is not one line"
"$stervane" state save "$scratch/expected.state" --set volume=300
cmp -s "$scratch/saved.state" "$scratch/expected.state" || fail "--save was not written when the server went"
echo "PASSED"
