# shellcheck shell=bash
# What the capture does when the text on screen is not what the keys alone
# would say: digits beyond the slots, a second decimal key, a click that
# moves the caret, Shift with a digit key, clipboard text that is no amount,
# a selected number with grouping and the euro key as a chord. In each case
# the euro key converts exactly the amount before the caret, or leaves the
# text alone.

group_setup() { e2e_comma_controller_and_notepad; }

before_each() {
  dismiss_dialogs
  given_defaults
  probe clipboard-clear >/dev/null
  fresh_notepad
}

# expect_untouched TEXT: End reached Notepad as End (the x lands at the end
# of the line) and nothing was converted.
expect_untouched() {
  keys End x
  expect_text "$1x"
}

# click_before N: a real click that puts Notepad's caret before character N.
click_before() {
  local point
  point=$(probe notepad-char-point "$1") || fail "no point for character $1: $point"
  read -r x y <<<"$point"
  xdotool mousemove "$x" "$y" click 1
}

# A digit that finds no slot leaves a character the capture does not hold:
# nothing is converted, whatever is erased afterwards.
case_digits_beyond_the_slots() {
  type_amount 12,345 1 2 comma 3 4 5
  expect_untouched 12,345
  fresh_notepad
  type_amount 1,11 1 comma 1 1 1 BackSpace
  expect_untouched 1,11
  fresh_notepad
  type_amount 12345678901234567 1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7
  expect_untouched 12345678901234567
}

# Two decimal keys make no amount, also once both are erased again.
case_second_decimal_key() {
  type_amount 123 1 comma comma BackSpace BackSpace 2 3
  expect_untouched 123
}

# A click inside other text is a boundary: only the 3 typed after it is
# converted. A click that leaves the caret at the end of the amount keeps it.
case_click_moves_the_caret() {
  probe set-notepad-text 'price: ' >/dev/null
  probe notepad-select 7 7 >/dev/null
  type_amount 'price: 12' 1 2
  click_before 3
  type_amount 'pri3ce: 12' 3
  keys End
  expect_text 'pri0,46ce: 12'

  fresh_notepad
  type_amount 12 1 2
  click_before 2
  type_amount 123 3
  keys End
  expect_text 18,75
}

# Shift+4 types a dollar sign on a US layout: only 12 is an amount.
# shellcheck disable=SC2016  # the dollar signs are text
case_shift_digit_is_no_digit() {
  type_amount '$12' dollar 1 2
  keys End
  expect_text '$1,83'
}

# Text on the clipboard that is no amount: End moves the caret as End does,
# and the clipboard keeps the text.
case_clipboard_text_not_an_amount() {
  probe clipboard-set 'hello world' >/dev/null
  probe set-notepad-text 'abc' >/dev/null
  probe notepad-select 0 0 >/dev/null
  keys End x
  expect_text abcx
  local kept
  kept=$(probe clipboard-text) || fail "the clipboard lost its text"
  [ "$kept" = 'hello world' ] || fail "the clipboard holds '$kept'"
}

# A selected number with thousands grouped by points and decimals after a
# comma is read whole.
case_grouped_selection() {
  probe set-notepad-text 'Total 1.234,56 francs' >/dev/null
  probe notepad-select 6 14 >/dev/null
  keys End
  expect_text 'Total 188,21 francs'
}

# The euro key with Shift (select to the end of the line) or Ctrl is that
# chord: it reaches Notepad untouched and the amount stays.
case_euro_key_chord() {
  type_amount 'ab 100' a b space 1 0 0
  keys shift+End ctrl+End x
  expect_text 'ab 100x'
}
