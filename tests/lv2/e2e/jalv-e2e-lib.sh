# The set-up the end-to-end scripts of the editor in jalv share, sourced by them after they set
# dist, probe, here, uri and client: the tools they need, a scratch folder, an Xvfb and a JACK
# server of their own, a settings store, jalv started and stopped, the JACK probe's measurements
# and pictures of the screen against `stervane snapshot`. Every process is stopped by its pid,
# however the script ends.

for needed in Xvfb jackd jack_wait jalv.gtk3 xdotool xwininfo xrdb import convert python3; do
  if ! command -v "$needed" >/dev/null; then
    echo "$needed is not installed (scripts/install-deps.sh installs it)"
    exit 77
  fi
done
if ! compgen -G "/usr/lib/*/suil-0/libsuil_x11_in_gtk3.so" >/dev/null; then
  echo "suil's X11-in-GTK3 wrapper is not installed (libsuil-0-0)"
  exit 77
fi

scratch=$(mktemp -d)
xvfb_pid="" jackd_pid="" jalv_pid="" depth_xvfb_pid=""
stop() {
  local pid=$1
  [[ -n $pid ]] || return 0
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}
cleanup() {
  stop "$jalv_pid"
  stop "$jackd_pid"
  stop "$xvfb_pid"
  stop "$depth_xvfb_pid"
  rm -rf "$scratch"
}
trap cleanup EXIT
# A command that fails where the script has no message of its own still says where.
trap 'echo "FAILED: line $LINENO: $BASH_COMMAND"' ERR
fail() {
  echo "FAILED: $*"
  [[ -s $scratch/jalv.log ]] && { echo "--- jalv:"; cat "$scratch/jalv.log"; }
  exit 1
}

# ---- the servers

# -noreset: the host started second would otherwise meet the server resetting after the first.
if [[ -n ${STERVANE_E2E_DISPLAY:-} ]]; then
  Xvfb ":$STERVANE_E2E_DISPLAY" -screen 0 1280x1024x24 -nolisten tcp -noreset >"$scratch/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do
    xwininfo -root -display ":$STERVANE_E2E_DISPLAY" >/dev/null 2>&1 && echo "$STERVANE_E2E_DISPLAY" >"$scratch/display" && break
    sleep 0.05
  done
else
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$scratch/display" >"$scratch/xvfb.log" 2>&1 &
  xvfb_pid=$!
fi
for _ in $(seq 100); do [[ -s $scratch/display ]] && break; sleep 0.05; done
[[ -s $scratch/display ]] || fail "Xvfb did not start"
export DISPLAY=:$(head -n1 "$scratch/display")

export JACK_DEFAULT_SERVER=${STERVANE_E2E_JACK_SERVER:-stervane-e2e-$$}
# A server killed by an earlier test can leave the next start waiting on its stale shared
# memory: a second try starts clean.
for try in 1 2 3; do
  jackd --no-realtime -d dummy -r 48000 -p 256 >"$scratch/jackd.log" 2>&1 &
  jackd_pid=$!
  jack_wait -w -t 10 >/dev/null 2>&1 && break
  stop "$jackd_pid"
  jackd_pid=""
done
[[ -n $jackd_pid ]] || { cat "$scratch/jackd.log"; fail "the JACK server did not start"; }

export LV2_PATH=$dist/lv2 NO_AT_BRIDGE=1

# settings PPI [LINE…]: a settings store (REGEDIT4) at PPI, with more values of the same key;
# the user's is never read or written.
settings() {
  local ppi=$1 file
  shift
  file=$(mktemp "$scratch/settings-XXXXXX.reg")
  {
    printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Korrin\\Shared\\General]\n"Main PPI"=dword:%08x\n' "$ppi"
    for line in "$@"; do echo "$line"; done
  } >"$file"
  echo "$file"
}

# ---- the host

panel="" host_window="" panel_x=0 panel_y=0 width=0 height=0
start_host() {
  # Not -n: jalv 1.6.6 reads it as --no-menu as well as the JACK name, and the preset step needs
  # jalv's menu.
  jalv.gtk3 --jack-name "$client" "$@" "$uri" </dev/null >"$scratch/jalv.log" 2>&1 &
  jalv_pid=$!
  panel=""
  for _ in $(seq 500); do
    panel=$(xdotool search --name '^Stervane editor$' 2>/dev/null | head -n1 || true)
    [[ -n $panel ]] && break
    kill -0 "$jalv_pid" 2>/dev/null || fail "jalv ended before the editor appeared"
    sleep 0.02
  done
  [[ -n $panel ]] || fail "no window named \"Stervane editor\" within 10 s"
}
move_host() {
  host_window=""
  # jalv may name its window a moment after the editor's appears.
  for _ in $(seq 100); do
    host_window=$(xdotool search --name '^Pelto Stervane$' 2>/dev/null | head -n1 || true)
    [[ -n $host_window ]] && break
    sleep 0.02
  done
  [[ -n $host_window ]] || fail "jalv's window is not there"
  xdotool windowmove "$host_window" 200 200
  # The editor takes its size at the host's first idle call.
  for _ in $(seq 250); do
    read_panel_place
    ((panel_x >= 200 && width == 400 * scale)) && break
    sleep 0.02
  done
}
read_panel_place() {
  local info
  info=$(xwininfo -id "$panel")
  panel_x=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")
  panel_y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
  width=$(awk '/Width:/ {print $2}' <<<"$info")
  height=$(awk '/Height:/ {print $2}' <<<"$info")
}
stop_host() {
  stop "$jalv_pid"
  jalv_pid=""
}

# ---- measuring

source "$here/mix-lib.sh"

# raw NAME.png: the picture as raw RGB beside it.
raw() { convert "$1" -depth 8 "rgb:${1%.png}.rgb"; }
screen() {
  import -window "$panel" "$scratch/$1.png"
  raw "$scratch/$1.png"
}
# snapshot NAME PPI [--set …]: what `stervane snapshot` draws.
snapshot() {
  local name=$1 ppi=$2
  shift 2
  STERVANE_REGISTRY=$(settings "$ppi") "$dist/bin/stervane" snapshot "$scratch/$name.png" "$@" >/dev/null
  raw "$scratch/$name.png"
}
same() {
  python3 "$here/compare-pictures.py" same "$scratch/$1.rgb" "$scratch/$2.rgb" "$width" "$height" ||
    fail "the screen ($1) is not what stervane snapshot draws ($2)"
}
# only_changed BEFORE AFTER LEFT TOP WIDTH HEIGHT: the pictures differ inside that rectangle
# (a control's drawn extent in panel pixels at 96 PPI) and nowhere else.
only_changed() {
  local box
  box=$(python3 "$here/compare-pictures.py" extent "$scratch/$1.rgb" "$scratch/$2.rgb" "$width" "$height")
  [[ $box != none ]] || fail "nothing changed on the screen from $1 to $2"
  read -r l t r b <<<"$box"
  ((l >= $3 * scale && t >= $4 * scale && r <= ($3 + $5) * scale && b <= ($4 + $6) * scale)) ||
    fail "from $1 to $2 the screen changed in $box, outside the control at $3,$4 ${5}x$6"
}

# Pointer moves and clicks on the panel at 96 PPI coordinates.
at() { echo $((panel_x + $1 * scale)) $((panel_y + $2 * scale)); }

# approach X Y NAME: the pointer onto the panel's point, and the picture once the rest is still.
approach() {
  xdotool mousemove $(at "$1" "$2")
  sleep 1.8
  screen "$3"
}
