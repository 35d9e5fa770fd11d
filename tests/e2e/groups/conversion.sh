# shellcheck shell=bash
# Typed conversions in Notepad: the road of one conversion, both directions,
# the three options, the four euro keys, edited amounts and a change of
# setting while Notepad runs. The controller runs on an English system whose
# decimal separator is the comma, so results are typed with the comma key.

group_setup() { e2e_comma_controller_and_notepad; }

before_each() {
  dismiss_dialogs
  given_defaults
  fresh_notepad
}

# 100 and End become 15,24 with exactly the keys of the road: three
# backspaces, keypad 1 and 5, the comma key, keypad 2 and 4, a last Ctrl.
# End itself never reaches Notepad: text after the caret survives.
case_road_of_one_conversion() {
  probe set-notepad-text 'abc' >/dev/null
  probe notepad-select 0 0 >/dev/null
  keylog_start
  type_amount 100abc 1 0 0
  keys End
  expect_text 15,24abc
  expect_injected "$(taps 08 08 08 61 65 BC 62 64 11)"
  expect_selection "5 5"
  # The result's keys came back through the hook and left the capture
  # empty: End now finds nothing typed and no text on the clipboard, so it
  # reaches Notepad and moves the caret to the end.
  probe clipboard-clear >/dev/null
  keys End x
  expect_text 15,24abcx
}

# Each row: the command of a pair, the keys typed, what Notepad then holds.
CONVERSIONS=(
  "$IDM_EURO_TO_FRANC|1 0 0|655,96"                        # euro -> French Franc
  "$IDM_EURO_TO_FRANC|5 0 0|3279,79"                       # an exact half cent rounds up
  "$IDM_EURO_TO_LIRA|1|1936"                              # euro -> Lira: no cents
  "$IDM_EURO_TO_PESETA|5 0|8319"                            # euro -> Peseta: no cents
  "$IDM_LIRA_TO_EURO|1 0 0 0|0,52"                        # Lira -> euro
  "$IDM_MARK_TO_EURO|1 0 0 comma 5|51,38"                 # Deutsche Mark -> euro, cents typed
  "$IDM_EURO_TO_PUNT|1 0 0|78,76"                         # euro -> Irish Punt
  "$IDM_EURO_TO_SCHILLING|KP_End KP_Insert|137,60"             # euro -> Schilling, keypad digits
  "$IDM_FINNISH_MARK_TO_EURO|1 0 period 2 5|1,72"                 # Finnish Mark -> euro, period as decimal key
  "$IDM_EURO_TO_DRACHMA|1 0 0|34075"                         # euro -> Greek Drachma: no cents
  "$IDM_KUNA_TO_EURO|1 0 0|13,27"                         # Croatian Kuna -> euro
  "$IDM_EURO_TO_CYPRUS_POUND|1 0 0|58,53"                         # euro -> Cyprus Pound
)
case_each_direction() {
  expect_conversion_rows "${CONVERSIONS[@]}"
}

# expect_conversion_rows "command|keys|expected"...: each row in a fresh
# Notepad, its pair chosen, its keys typed, then End; fails naming every row
# whose result differs.
expect_conversion_rows() {
  each_row "rows failed" conversion_row -- "$@"
}

conversion_row() {
  local command=$1 typed=$2 expected=$3 typed_keys
  read -r -a typed_keys <<<"$typed"
  given_conversion "$command"
  fresh_notepad
  type_amount "$(xdotool_keys_text "$typed")" "${typed_keys[@]}"
  keys End
  expect_text "$expected"
}

# What Notepad shows for a row's keys: digits, comma, period.
xdotool_keys_text() {
  local key text=
  for key in $1; do
    case $key in
      comma) text+=, ;;
      period) text+=. ;;
      KP_Insert) text+=0 ;;
      KP_End) text+=1 ;;
      *) text+=$key ;;
    esac
  done
  printf '%s' "$text"
}

# Grouping by spaces, counted from the units digit, in both directions.
case_separator_groups_digits() {
  given_option "$IDM_SEPARATOR" 1
  expect_conversion_rows "$IDM_FRANC_TO_EURO|1 0 0 0 0 0 0|152 449,02" "$IDM_FRANC_TO_EURO|1 0 0 0|152,45" \
    "$IDM_EURO_TO_FRANC|1 0 0 0 0 0 0|6 559 570,00" "$IDM_EURO_TO_FRANC|1 0 0 0|6 559,57" "$IDM_EURO_TO_LIRA|1 0 0 0|1 936 270"
}

# The question shows the result; No (n) types nothing and captures nothing
# of the amount left on screen, Yes (Return) types the result.
case_confirmation_no_then_yes() {
  given_option "$IDM_CONFIRMATION" 1
  type_amount 100 1 0 0
  keys End
  local text
  text=$(probe dialog-text KAMBRELIX 10000) || fail "no confirmation box"
  [ "$text" = 'Result = 15,24               \rDo you confirm the conversion ?' ] ||
    fail "the question reads '$text'"
  answer_box n
  e2e_activate_notepad
  expect_text 100
  # A 5 typed right after the declined 100 goes on with it: 1005 is no
  # amount the capture knows, so End finds nothing and reaches Notepad.
  probe clipboard-clear >/dev/null
  type_amount 1005 5
  keys End
  probe wait-window '#32770' KAMBRELIX 1000 >/dev/null 2>&1 && fail "a question for a number only partly captured"
  expect_text 1005
  # After a space, a new amount: 0,76 typed in place of the 5.
  type_amount '1005 5' space 5
  keys End
  text=$(probe dialog-text KAMBRELIX 10000) || fail "no confirmation box"
  [ "$text" = 'Result = 0,76                \rDo you confirm the conversion ?' ] ||
    fail "the question reads '$text'"
  answer_box Return
  e2e_activate_notepad
  expect_text '1005 0,76'
}

# Keys typed before the question appeared wait for after it and its
# result; only the key pressed on the box answers it.
case_confirmation_after_keys_typed_ahead() {
  given_option "$IDM_CONFIRMATION" 1
  type_amount 100 1 0 0
  xdotool key --delay 0 End space 2 0 0
  probe dialog-text KAMBRELIX 10000 >/dev/null || fail "no confirmation box"
  sleep 1 # the user reads the box: keys in the burst typed ahead count as typed ahead
  answer_box Return
  e2e_activate_notepad
  expect_text '15,24 200'
}

# The euro sign after a space. The US layout has no euro sign on
# Ctrl+Alt+E (those keys typed nothing there): the sign goes as a character
# event (VK_PACKET) and Notepad shows it. Only results in euro get the sign.
# (The Ctrl+Alt+E sequence of the layouts that have it: the unit tests.)
case_euro_sign() {
  given_option "$IDM_APPEND_SYMBOL" 1
  keylog_start
  type_amount 100 1 0 0
  keys End
  expect_text '15,24 \x80'
  # Wine's low-level hook reports the character's key-up without its up
  # flag; one sign in Notepad shows it was a release.
  expect_injected "$(taps 08 08 08 61 65 BC 62 64 20)
down 0xE7
down 0xE7
$(taps 11)"

  given_conversion "$IDM_EURO_TO_FRANC"
  fresh_notepad
  keylog_start
  type_amount 1 1
  keys End
  expect_text 6,56
  expect_injected "$(taps 08 66 BC 65 66 11)"
}

# Each euro key of the menu converts; the key given up is an ordinary key
# again. (The ² key is only offered on French systems: see startup_defaults.)
case_euro_keys() {
  each_row "keys that did not convert" euro_key_row -- "$IDM_F12_KEY|F12" "$IDM_INSERT_KEY|Insert" "$IDM_END_KEY|End"

  given_euro_key "$IDM_F12_KEY"
  fresh_notepad
  type_amount 100 1 0 0
  keys End x
  expect_text 100x
}

euro_key_row() {
  given_euro_key "$1"
  fresh_notepad
  type_amount 100 1 0 0
  keys "$2"
  expect_text 15,24
}

# Backspaces take keys out of the amount, the decimal key included; the
# typed result erases only what is left.
case_backspace_edited_amount() {
  type_amount 10 1 0 5 BackSpace
  type_amount 100 0
  keys End
  expect_text 15,24

  fresh_notepad
  type_amount 1 1 2 comma 5 BackSpace BackSpace BackSpace
  type_amount 100 0 0
  keys End
  expect_text 15,24
}

# A command chosen while an amount is half typed in the running Notepad is in
# force at the next key.
case_setting_changed_while_typing() {
  type_amount 10 1 0
  given_conversion "$IDM_EURO_TO_FRANC"
  type_amount 100 0
  keys End
  expect_text 655,96
}

# The menu as built into TALVOR.exe, item by item: the items of the first
# ten currencies keep their identifiers, places, texts and access keys, and
# the later currencies' submenu comes before User Defined.
case_menu_resource_as_built() {
  local talvor got
  talvor=$(winepath -w "$E2E_TALVOR" 2>/dev/null) || fail "no Windows path for $E2E_TALVOR"
  got=$(probe menu-resource "$talvor" KAMBRELIX) || fail "cannot read the menu: $got"
  diff -u "$E2E_SOURCE_DIR/../fixtures/menu/KAMBRELIX.txt" <(printf '%s\n' "$got") >"$E2E_RUN/menu.diff" ||
    fail "the menu differs from tests/fixtures/menu/KAMBRELIX.txt: $(cat "$E2E_RUN/menu.diff")"
}

# A currency of the Newer Currencies submenu each way, chosen from the
# controller's own menu with the keys a user presses: Conversion (Alt+C),
# Newer Currencies (N), then Bulgarian Lev -> Euro by its access key, or
# Euro -> Bulgarian Lev, the submenu's last item, by Up and Return.
# Last in the group: once the window has been shown and minimised, Wine
# activates the taskbar, not Notepad, when an ownerless message box closes,
# and the confirmation case would lose its typing.
case_later_currency_each_way_through_the_menu() {
  choose_from_menu alt+c n b
  expect_block ConversionCode=0 Scale=1000 Rate=195583
  fresh_notepad
  type_amount 100 1 0 0
  keys End
  expect_text 51,13
  choose_from_menu alt+c n Up Return
  expect_block ConversionCode=10 Scale=10000000 Rate=195583
  fresh_notepad
  type_amount 100 1 0 0
  keys End
  expect_text 195,58
}
