# The JACK probe's measurements, for the end-to-end scripts that source it after they set probe
# and client and define fail: measure plays noise through the client and keeps the mix.
mix=""
measure() {
  mix=$("$probe" "$client" 0.5 7) || fail "the probe failed"
  echo "  mix: $mix"
}
# mix_of NAME: the last measurement's value for NAME.
mix_of() { tr ' ' '\n' <<<"$mix" | awk -F= -v name="$1" '$1 == name {print $2}'; }
# expect_mix NAME VALUE [TOLERANCE]: the last measurement's value for NAME.
expect_mix() {
  local value
  value=$(mix_of "$1")
  python3 -c "import sys; sys.exit(0 if abs($value - ($2)) <= ${3:-0.01} else 1)" ||
    fail "$1 is $value, not $2"
}
