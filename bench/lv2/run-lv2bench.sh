#!/usr/bin/env bash
# lv2bench on the Stervane bundle and on two peers that do the same job, in one run: Calf Stereo
# Tools (calf-plugins) and x42 Stereo Balance Control (x42-plugins). Each plug-in runs at rest
# (its defaults) and with settings active: for Stervane pan 38 (30 %), separation -48 (wider),
# phase 226 (10 ms) before the mix; for the peers the nearest of their own (balance 0.3, Calf's
# stereo base -0.5, a 10 ms delay on one channel). lv2bench runs each plug-in with its port
# defaults, so the active settings are written as defaults into copies of the descriptions.
#
# Usage: bench/lv2/run-lv2bench.sh [BUILD_DIR] [FRAMES] [REPEATS]
# Prints seconds per FRAMES frames (best of REPEATS) and how many times faster Stervane is.
set -euo pipefail

build=${1:-build}
frames=${2:-4800000}
repeats=${3:-5}
system_lv2=/usr/lib/lv2
ours=$(cd "$build/dist/lv2/stervane.lv2" && pwd)
stervane_uri=urn:stervane:pelto-stervane
calf_uri=http://calf.sourceforge.net/plugins/StereoTools
x42_uri=http://gareus.org/oss/lv2/balance

for needed in lv2bench perl; do
  command -v "$needed" >/dev/null || { echo "$needed is missing (lilv-utils, perl)" >&2; exit 1; }
done
# The peers come from Debian; installed here rather than for every test run.
if [[ ! -d $system_lv2/calf.lv2 || ! -d $system_lv2/balance.lv2 ]]; then
  SUDO=""
  [[ $(id -u) -eq 0 ]] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends \
    calf-plugins x42-plugins lilv-utils
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# The bundle needs no settings: an empty store keeps the user's own out of the measurement.
export STERVANE_REGISTRY=$scratch/registry.reg

# A bundle of links to Source's files, in Folder, with Description as an editable copy.
linked_bundle() {
  local source=$1 folder=$2 description=$3
  mkdir -p "$folder"
  for file in "$source"/*; do ln -s "$file" "$folder/"; done
  if [[ -n $description ]]; then
    rm "$folder/$description"
    cp "$source/$description" "$folder/$description"
  fi
}

# Sets the lv2:default of the port with Symbol in File to Value.
set_default() {
  local file=$1 symbol=$2 value=$3
  SYMBOL=$symbol VALUE=$value perl -0pi -e \
    's/(lv2:symbol\s+"\Q$ENV{SYMBOL}\E"\s*;(?:(?!lv2:symbol).)*?lv2:default\s+)[-+0-9.eE]+/${1}$ENV{VALUE}/s' "$file"
  grep -q . "$file"
  SYMBOL=$symbol VALUE=$value perl -0ne \
    'exit(/lv2:symbol\s+"\Q$ENV{SYMBOL}\E"\s*;(?:(?!lv2:symbol).)*?lv2:default\s+\Q$ENV{VALUE}\E\b/s ? 0 : 1)' "$file" ||
    { echo "could not set $symbol in $file" >&2; exit 1; }
}

rest=$scratch/rest
linked_bundle "$ours" "$rest/stervane.lv2" ""
linked_bundle "$system_lv2/calf.lv2" "$rest/calf.lv2" ""
linked_bundle "$system_lv2/balance.lv2" "$rest/balance.lv2" ""

active=$scratch/active
linked_bundle "$ours" "$active/stervane.lv2" stervane.ttl
set_default "$active/stervane.lv2/stervane.ttl" pan 38
set_default "$active/stervane.lv2/stervane.ttl" separation -48
set_default "$active/stervane.lv2/stervane.ttl" phase 226
set_default "$active/stervane.lv2/stervane.ttl" position 0
linked_bundle "$system_lv2/calf.lv2" "$active/calf.lv2" StereoTools.ttl
set_default "$active/calf.lv2/StereoTools.ttl" balance_out 0.3
set_default "$active/calf.lv2/StereoTools.ttl" stereo_base -0.5
set_default "$active/calf.lv2/StereoTools.ttl" delay 10
linked_bundle "$system_lv2/balance.lv2" "$active/balance.lv2" balance.ttl
set_default "$active/balance.lv2/balance.ttl" balance 0.3
set_default "$active/balance.lv2/balance.ttl" delayRight 480

# Seconds for the run of one plug-in, best of the repeats.
best_time() {
  local path=$1 block=$2 uri=$3 best="" seconds
  for ((i = 0; i < repeats; ++i)); do
    seconds=$(LV2_PATH=$path lv2bench -b "$block" -n "$frames" "$uri" | awk -v uri="$uri" '$2 == uri { print $1 }')
    [[ -n $seconds ]] || { echo "lv2bench did not run $uri" >&2; exit 1; }
    best=$(awk -v a="$seconds" -v b="$best" 'BEGIN { print (b == "" || a < b) ? a : b }')
  done
  echo "$best"
}

printf '%-7s %-6s %12s %12s %12s %10s %10s\n' state block stervane calf x42 calf/ours x42/ours
for state in rest active; do
  path=${!state}
  for block in 64 512 4096; do
    ours_s=$(best_time "$path" "$block" "$stervane_uri")
    calf_s=$(best_time "$path" "$block" "$calf_uri")
    x42_s=$(best_time "$path" "$block" "$x42_uri")
    awk -v s="$state" -v b="$block" -v o="$ours_s" -v c="$calf_s" -v x="$x42_s" \
      'BEGIN { printf "%-7s %-6s %12.6f %12.6f %12.6f %10.2f %10.2f\n", s, b, o, c, x, c / o, x / o }'
  done
done
echo "seconds per $frames frames, best of $repeats; ratios above 1 mean Stervane is faster"
