#!/usr/bin/env bash
# The editor's context menu end to end in a real LV2 host: jalv.gtk3 under an Xvfb and a JACK
# server of the script's own, "Menu transparency" off so that pictures are exact, and the JACK
# probe measuring what the effect does:
#   a right-click on the pan knob maps a menu window of ours, still there after the release, as
#   `stervane snapshot --menu` draws it; Escape closes it and changes nothing;
#   pan dragged off its default and R in its menu (then Down, Return) resets it: the host hears
#   it, the audio is the unity mix again and the editor looks as at the start;
#   Copy value, Reset, Paste value bring the copied pan back;
#   a click on jalv's own window outside the menu closes it, and the editor still works.
# The grabs are kept in GRABS_DIR.
#
# Usage: jalv-context-menu-e2e.sh DIST_DIR PROBE GRABS_DIR
set -Eeuo pipefail
dist=$1
probe=$2
grabs=$3
here=$(cd "$(dirname "$0")" && pwd)
uri=urn:stervane:pelto-stervane
client=stervane-menu-e2e

source "$here/jalv-e2e-lib.sh"

mkdir -p "$grabs"
keep() { cp "$scratch/$1.png" "$grabs/"; }

# The pan knob, in panel pixels.
pan_x=306 pan_y=74

# The mapped popup-menu windows of ours.
menu_windows() {
  local id
  for id in $(xwininfo -root -tree | awk '/"TQuickPopupMenuWindow"/ {print $1}'); do
    xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' && echo "$id"
  done
  return 0
}
# wait_menus COUNT: until that many are mapped, within 5 s.
wait_menus() {
  for _ in $(seq 250); do
    (($(menu_windows | wc -l) == $1)) && return 0
    sleep 0.02
  done
  fail "$(menu_windows | wc -l) menu windows are mapped, not $1"
}
open_menu() {
  xdotool mousemove $(at $pan_x $pan_y)
  sleep 0.3
  xdotool click 3
  wait_menus 1
  # The opening slide and fade end within a second.
  sleep 1
}
# choose KEY…: keys into the open menu, which closes.
choose() {
  xdotool key "$@"
  wait_menus 0
  sleep 0.6
}
drag_pan_up() {
  xdotool mousemove $(at $pan_x $pan_y)
  sleep 0.3
  xdotool mousedown 1
  sleep 0.1
  for _ in $(seq 20); do
    xdotool mousemove_relative -- 0 -1
    sleep 0.05
  done
  xdotool mouseup 1
  sleep 0.6
}
expect_unity() {
  measure
  expect_mix c0 1
  expect_mix c1 1
  expect_mix c2 0
  expect_mix c3 0
}
# moved_from C0: the last measurement's c0 is more than 0.01 away from C0.
moved_from() { python3 -c "import sys; sys.exit(0 if abs($(mix_of c0) - ($1)) > 0.01 else 1)"; }

scale=1
export STERVANE_REGISTRY
STERVANE_REGISTRY=$(settings 96 '"Menu transparency"=dword:00000000')
started=$SECONDS
start_host
move_host
expect_unity
sleep 0.3
screen start
snapshot start-expected 96
same start start-expected

echo "== the menu opens and stays open after the release"
open_menu
menu=$(menu_windows)
xwininfo -id "$menu" | grep -q 'Override Redirect State: yes' || fail "the menu window is not override-redirect"
import -window "$menu" "$scratch/menu.png"
raw "$scratch/menu.png"
keep menu
STERVANE_REGISTRY=$STERVANE_REGISTRY "$dist/bin/stervane" snapshot "$scratch/menu-expected.png" --menu $pan_x,$pan_y >/dev/null
raw "$scratch/menu-expected.png"
read -r menu_width menu_height < <(identify -format '%w %h\n' "$scratch/menu-expected.png")
python3 "$here/compare-pictures.py" same "$scratch/menu.rgb" "$scratch/menu-expected.rgb" "$menu_width" "$menu_height" ||
  fail "the menu on the screen is not what stervane snapshot --menu draws"

echo "== Escape closes it and changes nothing"
choose Escape
expect_unity

for keys in "r" "Down Return"; do
  echo "== pan off its default, then $keys in its menu"
  drag_pan_up
  measure
  moved_from 1 || fail "the drag did not move pan"
  open_menu
  # shellcheck disable=SC2086
  choose $keys
  expect_unity
  xdotool mousemove 0 0
  sleep 2
  screen "reset-${keys// /-}"
  keep "reset-${keys// /-}"
  same "reset-${keys// /-}" start-expected
done

echo "== Copy value, Reset, Paste value"
drag_pan_up
measure
copied_c0=$(mix_of c0) copied_c2=$(mix_of c2)
open_menu
choose Down Down Return
open_menu
choose r
expect_unity
open_menu
choose Down Down Down Return
measure
expect_mix c0 "$copied_c0"
expect_mix c2 "$copied_c2"

echo "== a click on jalv's window outside the menu closes it"
open_menu
xdotool mousemove $((panel_x + 5)) $((panel_y - 5))
xdotool click 1
wait_menus 0
kill -0 "$jalv_pid" 2>/dev/null || fail "jalv ended"
# The editor still works: a wheel notch up on the volume.
xdotool mousemove $(at 367 74)
sleep 0.5
xdotool click 4
sleep 0.6
measure
moved_from "$copied_c0" || fail "the wheel on the volume did nothing"
stop_host
echo "jalv ran the editor's context menu ($((SECONDS - started)) s); grabs in $grabs"
