# shellcheck shell=bash
# The controller's life: a second start changes nothing, quitting takes the
# block and the hook away, and a new start begins afresh in the Notepad that
# kept running all along. Each case starts and quits its own controller.

group_setup() {
  e2e_lang en_US
  e2e_set_decimal ,
  e2e_ready_notepad
}

# Leaves no controller (two after a failed double start) and no block
# holder of a failed case behind for the next one.
before_each() {
  dismiss_dialogs
  local _ count
  for _ in 1 2 3; do
    count=$(probe window-count KAMBRELIX)
    [ "$count" -gt 0 ] 2>/dev/null || break
    probe post "$IDM_QUIT" >/dev/null 2>&1
    wait_window_count KAMBRELIX $((count - 1)) || fail "an earlier controller does not quit"
  done
  if probe wait-window KBXHOLD "" 0 >/dev/null 2>&1; then
    probe close KBXHOLD >/dev/null 2>&1
    probe wait-no-window KBXHOLD "" 5000 >/dev/null 2>&1 || fail "an earlier block holder does not end"
  fi
  expect_no_block
}

case_second_start_changes_nothing() {
  e2e_start_talvor 0x23
  given_option "$IDM_SEPARATOR" 1
  given_conversion "$IDM_EURO_TO_FRANC"
  local before after code
  before=$(probe block)
  code=0
  timeout 30 env LOCPATH="$E2E_LOCPATH" LANG="$E2E_LANG" wine "$E2E_TALVOR" >"$E2E_LOGS/second.log" 2>&1 || code=$?
  [ "$code" = 0 ] || fail "the second start exited with code $code"
  after=$(probe block)
  [ "$before" = "$after" ] || fail "the block changed: $(diff <(echo "$before") <(echo "$after") | tr '\n' ' ')"
  local windows
  windows=$(probe window-count KAMBRELIX)
  [ "$windows" = 1 ] || fail "$windows controller windows"
  # The first instance's hook still converts with its settings.
  fresh_notepad
  type_amount 1000 1 0 0 0
  keys End
  expect_text '6 559,57'
  quit_talvor
}

# Two starts that land together (a double click counted twice, the start-up
# entry racing the user's own start): one controller runs, the other start
# ends with code 0 as a second start does, and a single quit takes the one
# window, block and hook away.
case_two_starts_together_run_one() {
  local windows_path report running exited
  windows_path=$(winepath -w "$E2E_TALVOR" 2>/dev/null) || fail "no Windows path for $E2E_TALVOR"
  # Into a file: the controllers inherit the probe's output, so a pipe
  # would stay open for as long as one of them runs.
  report=$E2E_RUN/together.txt
  probe start-together 2 15000 "$windows_path" >"$report" 2>&1 || fail "cannot start two controllers: $(cat "$report")"
  report=$(cat "$report")
  running=$(grep -c ' running$' <<<"$report")
  exited=$(grep -c ' exited 0$' <<<"$report")
  [ "$running" = 1 ] && [ "$exited" = 1 ] || fail "after two starts together: $(tr '\n' ' ' <<<"$report")"
  probe wait-block EuroKey=0x23 20000 >/dev/null || fail "the controller's block was not filled"
  [ "$(probe window-count KAMBRELIX)" = 1 ] || fail "$(probe window-count KAMBRELIX) controller windows"
  fresh_notepad
  type_amount 100 1 0 0
  keys End
  expect_text 15,24
  probe post "$IDM_QUIT" >/dev/null || fail "no controller window to quit"
  probe wait-no-window KAMBRELIX "" 10000 >/dev/null || fail "a controller window stays after the quit"
  expect_no_block
  probe wait-process-count TALVOR.exe 0 10000 >/dev/null || fail "a controller process stays after the quit"
}

# Another program holds the block open with old contents as the controller
# starts (a program that opened it, the handle of an instance not yet gone),
# so the controller's block is that one: the controller writes all of it,
# the start-up values, the user-defined fields as at a first start and every
# other byte zero, and the rate dialog opens on a first start's fields.
case_start_on_a_block_held_open() {
  e2e_wine_bg "$E2E_LOGS/holder.log" "$E2E_PROBE" hold-block SeparatorOn=1 ConversionCode=16 EuroKey=0x7B \
    Scale=10000000 Rate=999999 UserNoCents=1 UserFromEuro=1 UserRateText=9.99999
  local holder=$E2E_LAST_PID
  probe wait-window KBXHOLD "" 10000 >/dev/null || fail "the block holder did not start"
  expect_block UserRateText=9.99999 UserFromEuro=1 ReservedZero=0
  e2e_start_talvor 0x23
  expect_block SeparatorOn=0 ConfirmOn=0 AppendSymbolOn=0 ConversionCode=0 EuroKey=0x23 DecimalKey=0xBC \
    Scale=1000 Rate=655957 UserNoCents=0 UserFromEuro=0 UserRateText= LanguageId=0x0409 Reserved52=0 ReservedZero=1
  local user_fields
  user_fields=$(probe block-bytes 31 19)
  [ "$user_fields" = "$(printf '0%.0s' $(seq 38))" ] || fail "the user-defined fields hold $user_fields"

  probe post "$IDM_USER_DEFINED" >/dev/null || fail "cannot post the User Defined command"
  probe wait-visible '#32770' 'User Defined Rate' 10000 >/dev/null || fail "the rate dialog did not open"
  local item want
  for item in "$IDC_INTO_EURO=1" "$IDC_FROM_EURO=0" "$IDC_NO_CENTS=0"; do
    want=${item#*=}
    probe wait-item-check 'User Defined Rate' "${item%=*}" "$want" 5000 >/dev/null ||
      fail "button ${item%=*} of the dialog is not $want"
  done
  probe wait-item-text 'User Defined Rate' "$IDC_RATE_EDIT" '' 5000 >/dev/null || fail "the edit box is not empty"
  probe post-window '#32770' 'User Defined Rate' 0x10 >/dev/null
  probe wait-no-window '#32770' 'User Defined Rate' 5000 >/dev/null || fail "the rate dialog stays open"

  fresh_notepad
  type_amount 100 1 0 0
  keys End
  expect_text 15,24
  probe close KBXHOLD >/dev/null
  wait_exit "$holder"
  quit_talvor
}

case_quit_removes_block_and_hook() {
  e2e_start_talvor 0x23
  fresh_notepad
  type_amount 100 1 0 0
  keys End
  expect_text 15,24
  quit_talvor
  # The running Notepad still has the library loaded, but the hook is gone:
  # End is an ordinary key again.
  fresh_notepad
  probe clipboard-clear >/dev/null
  type_amount 100 1 0 0
  keys End x
  expect_text 100x
}

# Nothing survives a quit: the next start publishes the start-up values again
# and its hook converts in the Notepad that outlived the first one.
case_restart_starts_afresh() {
  e2e_start_talvor 0x23
  given_option "$IDM_SEPARATOR" 1
  given_option "$IDM_APPEND_SYMBOL" 1
  given_euro_key "$IDM_F12_KEY"
  given_conversion "$IDM_EURO_TO_LIRA"
  quit_talvor
  e2e_start_talvor 0x23
  expect_block SeparatorOn=0 ConfirmOn=0 AppendSymbolOn=0 ConversionCode=0 EuroKey=0x23 DecimalKey=0xBC \
    Scale=1000 Rate=655957 LanguageId=0x0409 UserRateText= ReservedZero=1
  fresh_notepad
  type_amount 100 1 0 0
  keys End
  expect_text 15,24
  quit_talvor
}

# A killed controller leaves its hook installed, and every controller started
# after it adds one more registration of the same procedure. Between a kill
# and the next start there is no block and End is an ordinary key; after two
# kills and restarts the one conversion is still typed once, in the Notepad
# that kept running and in a new one.
case_restart_after_kill() {
  local _
  for _ in 1 2; do
    e2e_start_talvor 0x23
    kill -KILL "$E2E_TALVOR_PID" || fail "cannot kill the controller (pid $E2E_TALVOR_PID)"
    wait_exit "$E2E_TALVOR_PID"
    expect_no_block
    fresh_notepad
    probe clipboard-clear >/dev/null
    type_amount 100 1 0 0
    keys End x
    expect_text 100x
  done
  e2e_start_talvor 0x23
  fresh_notepad
  type_amount 'abc ' a b c space
  type_amount 'abc 100' 1 0 0
  keys End
  expect_text 'abc 15,24'

  e2e_start_notepad
  wait_window_count Notepad 2 || fail "the second Notepad did not start"
  fresh_notepad
  type_amount 100 1 0 0
  keys End
  expect_text 15,24
  # Back to the one Notepad the other cases use.
  probe set-notepad-text '' >/dev/null
  probe close Notepad >/dev/null
  wait_exit "$E2E_NOTEPAD_PID"
  wait_window_count Notepad 1 || fail "the second Notepad did not close"
  e2e_activate_notepad || fail "cannot activate the first Notepad"
  quit_talvor
}

# wait_window_count CLASS N: waits up to 10 s until N top-level windows of
# CLASS exist.
wait_window_count() {
  local _
  for _ in $(seq 200); do
    [ "$(probe window-count "$1")" = "$2" ] && return 0
    sleep 0.05
  done
  return 1
}
