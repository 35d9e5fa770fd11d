# shellcheck shell=bash
# What the capture does when the text on screen is not what the keys alone
# would say: digits beyond the slots, a second decimal key, a click that
# moves the caret, Shift with a digit key, clipboard text that is no amount,
# a selected number with grouping and the euro key as a chord. In each case
# the euro key converts exactly the amount before the caret, or leaves the
# text alone.

group_setup() { e2e_comma_controller_and_notepad; }

before_each() {
  layout us
  caps_lock_off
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

# layout NAME: the X server's keyboard layout, which Wine follows at once,
# also in the Notepad already running; Wine does not report the switch.
layout() { setxkbmap -display "$DISPLAY" "$1" || fail "cannot switch to the $1 layout"; }

# Wine takes the X server's Caps Lock over at a real key: press one, read it back.
caps_lock_off() {
  xdotool key shift
  case $(probe keystate 0x14) in toggled=1*) xdotool key Caps_Lock ;; esac
}

# altgr KEYCODE...: each key pressed with AltGr as a keyboard sends it (the
# right Alt's X key code, 108), which Wine reports as the right Alt alone on
# some layouts (lt, hr) and as a key code of its own on others (de).
altgr() {
  local code words=(+108)
  for code in "$@"; do words+=("$code"); done
  "$E2E_SOURCE_DIR/xtest_keys.py" "${words[@]}" -108 || fail "cannot press keys through XTest"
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
# comma is read whole. The user selects it (Shift with an arrow): a selection
# the program made would be no selection of the user's.
case_grouped_selection() {
  probe set-notepad-text 'Total 1.234,56 francs' >/dev/null
  keys ctrl+Home Right Right Right Right Right Right
  keys shift+Right shift+Right shift+Right shift+Right shift+Right shift+Right shift+Right shift+Right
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

# A switch to French AZERTY while Notepad runs, which Wine does not report:
# the top row's own characters are no digits, and its digits (with Shift,
# which xdotool adds) are.
case_unreported_layout_switch() {
  type_amount 100 1 0 0
  keys End
  expect_text 15,24
  layout fr
  type_amount '15,24 &(' space ampersand parenleft
  keys End x
  expect_text '15,24 &(x'
  type_amount '15,24 &(x 100' space 1 0 0
  keys End
  expect_text '15,24 &(x 15,24'
}

# German QWERTZ after AZERTY, neither switch reported: the top row's keys,
# which typed their AZERTY characters a moment ago, type digits without
# Shift again and convert. AltGr with 7 and 0 types braces, no digits, also
# right after those digits were typed: Wine gives this AltGr a key code of
# its own, no Alt. The digits convert again afterwards.
case_qwertz_after_azerty() {
  layout fr
  type_amount '&' ampersand
  layout de
  type_amount '& 100' space 1 0 0
  keys End
  expect_text '& 15,24'
  type_amount '& 15,24 ' space
  altgr 16 19
  expect_text '& 15,24 {}'
  expect_untouched '& 15,24 {}'
  type_amount '& 15,24 {}x 100' space 1 0 0
  keys End
  expect_text '& 15,24 {}x 15,24'
}

# Caps Lock on AZERTY: under Wine the top row then types its digits with
# Shift, as the layout says when asked (Windows types them without).
case_caps_lock_on_azerty() {
  layout fr
  keys Caps_Lock
  type_amount 'x 100' shift+x space 1 0 0
  keys End
  expect_text 'x 15,24'
  keys Caps_Lock
}

# Lithuanian types its digits with AltGr.
case_altgr_digits() {
  layout lt
  type_amount 'a ' a space
  altgr 10 19 19
  expect_text 'a 100'
  keys End
  expect_text 'a 15,24'
}

# A Croatian AltGr+8 types no digit (a dead key): nothing before the caret
# is converted.
case_altgr_digit_key_types_no_digit() {
  layout hr
  type_amount 'prix ' p r i x space
  altgr 17
  keys End Home x
  expect_text 'xprix '
}

# A French system's euro key, 0xDE, is the key left of 1 that types "²";
# Wine gives that key 0xC0, and it converts as the euro key.
case_french_euro_key_under_wine() {
  given_euro_key "$IDM_UPPER_TWO_KEY"
  layout fr
  type_amount 100 1 0 0
  keys twosuperior
  expect_text 15,24
}

# A digit typed in front of a number joins it: nothing is converted, whether
# the caret came there by the keyboard or by a click.
case_digit_in_front_of_a_number() {
  type_amount 'x 99' x space 9 9
  keys Left Left
  type_amount 'x 599' 5
  expect_untouched 'x 599'
  fresh_notepad
  type_amount 'x 99' x space 9 9
  click_before 2
  type_amount 'x 599' 5
  expect_untouched 'x 599'
}
