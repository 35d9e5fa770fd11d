# shellcheck shell=bash
# Every character of a result appears as itself on a French AZERTY keyboard,
# where the period key types ";" and the digits need Shift: the controller
# runs on an English system whose decimal separator is the period.

group_setup() {
  e2e_lang en_US
  e2e_set_decimal .
  e2e_start_talvor 0x23
  probe wait-block DecimalKey=0xBE >/dev/null || e2e_die "the period is not the decimal key"
  setxkbmap -display "$DISPLAY" fr || e2e_die "cannot switch the X server to AZERTY"
  # Num Lock stays as a fresh X server has it, off, for the first rows (see num_lock).
  e2e_start_notepad
  e2e_activate_notepad || e2e_die "cannot activate Notepad"
}

before_each() {
  dismiss_dialogs
  given_defaults
  fresh_notepad
}

# Each row: Num Lock | grouping and euro sign (0 or 1) | the amount's digits |
# what Notepad then holds. xdotool presses Shift with each digit, as AZERTY
# needs; Num Lock is set first, since a lock key inside a number loses it.
CHARACTER_ROWS=(
  "off|0|100|15.24"
  "off|1|1000000|152 449.02 \\x80"
  "on|0|100|15.24"
  "on|1|1000000|152 449.02 \\x80"
)

character_row() {
  local numlock=$1 options=$2 digits=$3 expected=$4 digit_keys
  read -r -a digit_keys <<<"$(grep -o . <<<"$digits" | tr '\n' ' ')"
  given_option "$IDM_SEPARATOR" "$options"
  given_option "$IDM_APPEND_SYMBOL" "$options"
  fresh_notepad
  e2e_numlock "$numlock"
  type_amount "$digits" "${digit_keys[@]}"
  keys End
  expect_text "$expected"
}

case_each_character_as_itself() {
  each_row "rows failed" character_row -- "${CHARACTER_ROWS[@]}"
  e2e_numlock on
}
