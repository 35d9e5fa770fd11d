# shellcheck shell=bash
# 32-bit Windows (the 32-bit prefix), with the 64-bit helper and library
# beside the controller as the package has them: the controller never tries
# to start the helper, and converts as ever.

group_setup() {
  e2e_ready_notepad
}

case_no_helper_started_on_32_bit_windows() {
  [ -f "$E2E_BIN/TALVOR64.exe" ] || fail "the helper is not beside the controller"
  # Wine's trace of process creation shows every start the controller tries.
  WINEDEBUG=trace+process e2e_start_english_controller 2>/dev/null
  fresh_notepad
  type_amount 100 1 0 0
  keys End
  expect_text 15,24
  quit_talvor
  grep -q 'trace:process:' "$E2E_LOGS/talvor.log" || fail "the controller's log holds no trace"
  if grep -i 'talvor64' "$E2E_LOGS/talvor.log"; then fail "the controller tried to start its 64-bit helper"; fi
  return 0
}
