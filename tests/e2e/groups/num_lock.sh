# shellcheck shell=bash
# Results typed whatever Num Lock says. A fresh X server starts with it off,
# a state Wine no longer shows once it has been on: so no case here turns it
# on before the cases that need it off.

group_setup() {
  e2e_comma_controller
  e2e_start_notepad
  e2e_activate_notepad || e2e_die "cannot activate Notepad"
}

before_each() {
  dismiss_dialogs
  given_defaults
  fresh_notepad
}

# With Num Lock off the keypad's digit keys only move the caret: the digits
# go by the main-row keys, after the backspaces have erased the amount.
case_num_lock_off_then_on() {
  e2e_numlock off
  type_amount 'Price: 100' P r i c e colon space 1 0 0
  keys End
  expect_text 'Price: 15,24'
  type_amount 'Price: 15,24 100,5' space 1 0 0 comma 5
  keys End
  expect_text 'Price: 15,24 15,32'
  e2e_numlock on
  type_amount 'Price: 15,24 15,32 100' space 1 0 0
  keys End
  expect_text 'Price: 15,24 15,32 15,24'
}
