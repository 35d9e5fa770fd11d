# shellcheck shell=bash
# The user-defined rate dialog: a rate typed or read from eurorate.ini, with
# or without cents, in either direction, then converted in Notepad; Cancel,
# the close box and refused entries leave everything as it was.
#
# The dialog is driven as a user drives it: real mouse clicks on its buttons,
# a real drag over the edit box to select its text, real keys to type a rate
# and press Return. Only the opening is a posted command (User Defined), since
# menus cannot be read from another process. The controller's window is opened
# from its tray icon first, as a user must to reach the menu: the dialog is
# placed relative to that window, and a hidden, minimised window would put
# it off the screen.
#
# As a standard user, whose Windows folder is read-only: the rates file is
# this user's own. (rates_windows_directory.sh has the case of a file an
# administrator put in the Windows folder.)

# shellcheck disable=SC2034  # read by run_group.sh
E2E_STANDARD_USER=1

RATE_DIALOG='User Defined Rate'
RATES_MISSING_TEXT='EURORATE.INI file not found\rThis file contains the latest currencies rates\rDownload it from the Options menu'
RATE_TOO_LARGE_TEXT='This rate is too large.\rThe rate of one euro can be at most 21474.83647.'
RATE_NOT_A_NUMBER_TEXT="This rate is not a plain number.\\rType only digits, with one '.' or ',' before the decimals, \
for example 1.0812: no currency sign, no space between the digits."
RATE_DIALOG_OWNER="class=#32770 title=$RATE_DIALOG"

group_setup() {
  e2e_start_english_controller
  e2e_ready_notepad
  e2e_rates_files
  RATES_FILE=$E2E_USER_RATES_FILE
  show_controller_window
}

before_each() {
  close_rate_windows
  show_controller_window
  given_defaults
  rm -f "$E2E_USER_RATES_FILE" "$E2E_WINDOWS_RATES_FILE"
  rmdir "$(dirname "$E2E_USER_RATES_FILE")" 2>/dev/null || true
  fresh_notepad
}

# --- the controller's window ------------------------------------------------------

# A double-click on the tray icon restores the window. The icon is the
# only one of the taskbar's tray, at its right end; should it not be there,
# the icon's message is posted instead, as the tray would send it.
show_controller_window() {
  probe wait-visible KAMBRELIX "" 0 >/dev/null 2>&1 && return 0
  local tray l t r b
  tray=$(probe window-rect Shell_TrayWnd) || e2e_die "no taskbar: $tray"
  read -r l t r b <<<"$tray"
  xdotool mousemove $((r - 10)) $(((t + b) / 2)) click --repeat 2 --delay 80 1
  probe wait-visible KAMBRELIX "" 5000 >/dev/null 2>&1 && return 0
  e2e_log "e2e: no tray icon at $((r - 10)),$(((t + b) / 2)); posting its double-click message"
  probe post-window KAMBRELIX '' "$ICON_MESSAGE" 0 0x203 >/dev/null
  probe wait-visible KAMBRELIX "" 5000 >/dev/null || e2e_die "the controller's window does not open"
}

# --- the dialog ------------------------------------------------------------------

# Leaves no message box and no rate dialog of a failed case behind: a box is
# answered with Return, the dialog closed as its close box would (Cancel).
close_rate_windows() {
  local _
  for _ in 1 2 3; do
    if probe wait-window '#32770' KAMBRELIX 0 >/dev/null 2>&1; then
      (answer_box Return) 2>/dev/null || continue
    fi
    if probe wait-window '#32770' "$RATE_DIALOG" 0 >/dev/null 2>&1; then
      probe post-window '#32770' "$RATE_DIALOG" 0x10 >/dev/null 2>&1
      probe wait-no-window '#32770' "$RATE_DIALOG" 5000 >/dev/null 2>&1 || continue
    fi
    return 0
  done
  fail "a message box or the rate dialog stays open"
}

# Conversion, User Defined...: waits until the dialog is shown, then checks
# that it sits 45,22 from the main window's corner, 240 x 240, and shows the
# block's user-defined fields: the radio button of UserFromEuro, the check
# box of UserNoCents, UserRateText in the edit box.
open_rate_dialog() {
  local block no_cents from_euro text
  block=$(probe block) || fail "no block"
  no_cents=$(sed -n 's/^UserNoCents=//p' <<<"$block")
  from_euro=$(sed -n 's/^UserFromEuro=//p' <<<"$block")
  text=$(sed -n 's/^UserRateText=//p' <<<"$block")
  probe post "$IDM_USER_DEFINED" >/dev/null || fail "cannot post the User Defined command"
  probe wait-visible '#32770' "$RATE_DIALOG" 10000 >/dev/null || fail "the rate dialog did not open"
  local main l t r b placed
  main=$(probe window-rect KAMBRELIX) || fail "no controller window"
  read -r l t r b <<<"$main"
  placed=$(probe window-rect '#32770' "$RATE_DIALOG")
  [ "$placed" = "$((l + 45)) $((t + 22)) $((l + 285)) $((t + 262))" ] ||
    fail "the dialog is at $placed, the main window at $main"
  expect_check "$IDC_NO_CENTS" "$no_cents"
  expect_check "$IDC_INTO_EURO" $((1 - from_euro))
  expect_check "$IDC_FROM_EURO" "$from_euro"
  expect_entry "$text"
}

expect_check() {
  local got
  got=$(probe wait-item-check "$RATE_DIALOG" "$1" "$2" 5000) ||
    fail "button $1 of the dialog has check state '$got', expected $2"
}

expect_entry() {
  local got
  got=$(probe wait-item-text "$RATE_DIALOG" "$IDC_RATE_EDIT" "$1" 5000) || fail "the edit box shows '$got', expected '$1'"
}

# The dialog in front with the focus: a click or key then lands on it. (A
# message box that the main window owns gives the activation back to the
# main window when it closes, under Wine.)
activate_rate_dialog() {
  activate_window "$RATE_DIALOG" || fail "cannot activate the rate dialog"
}

# click_item ID: a real click at the centre of one of the dialog's controls.
click_item() {
  activate_rate_dialog
  local rect l t r b
  rect=$(probe item-rect "$RATE_DIALOG" "$1") || fail "cannot click control $1: $rect"
  read -r l t r b <<<"$rect"
  xdotool mousemove $(((l + r) / 2)) $(((t + b) / 2)) click 1
}

# enter_rate TEXT: selects the edit box's text with a drag across the box,
# types TEXT over it and waits until the box shows it.
enter_rate() {
  activate_rate_dialog
  local rect l t r b y
  rect=$(probe item-rect "$RATE_DIALOG" "$IDC_RATE_EDIT") || fail "cannot reach the edit box: $rect"
  read -r l t r b <<<"$rect"
  y=$(((t + b) / 2))
  xdotool mousemove $((l + 3)) $y mousedown 1 mousemove $((r - 3)) $y mouseup 1
  if [ -n "$1" ]; then xdotool type --delay 30 "$1"; else keys BackSpace; fi
  expect_entry "$1"
}

# set_no_cents 0|1: clicks the check box when it does not show that yet.
set_no_cents() {
  [ "$(probe item-check "$RATE_DIALOG" "$IDC_NO_CENTS")" = "$1" ] || click_item "$IDC_NO_CENTS"
  expect_check "$IDC_NO_CENTS" "$1"
  expect_block UserNoCents="$1"
}

# choose_direction into|from: clicks the radio button of that direction.
choose_direction() {
  local button=$IDC_INTO_EURO other=$IDC_FROM_EURO from_euro=0
  [ "$1" = from ] && button=$IDC_FROM_EURO other=$IDC_INTO_EURO from_euro=1
  click_item "$button"
  expect_check "$button" 1
  expect_check "$other" 0
  expect_block UserFromEuro=$from_euro
}

# Ends the dialog and waits until it is gone.
expect_rate_dialog_closed() {
  probe wait-no-window '#32770' "$RATE_DIALOG" 10000 >/dev/null || fail "the rate dialog stays open"
}

# expect_message TEXT OWNER: waits for the controller's message box, checks
# its text and the caption of its owner, and answers it with Return.
expect_message() {
  local text owner
  text=$(probe dialog-text KAMBRELIX 10000) || fail "no message box"
  [ "$text" = "$1" ] || fail "the message box reads '$text', expected '$1'"
  owner=$(probe window-owner '#32770' KAMBRELIX)
  [ "$owner" = "$2" ] || fail "the message box's owner is '$owner', expected '$2'"
  answer_box Return
  probe wait-window '#32770' "$RATE_DIALOG" 0 >/dev/null || fail "the rate dialog closed with the message box"
}

# write_rates_file [--in FILE] KEY=VALUE...: this user's rates file (or
# FILE), with CRLF line ends as the platform's profile files have.
write_rates_file() {
  local file=$RATES_FILE
  [ "$1" = --in ] && file=$2 && shift 2
  mkdir -p "$(dirname "$file")"
  { printf '[NonEuropeanCurrencies]\r\n'; printf '%s\r\n' "$@"; } >"$file"
}

# Types 100 and End in Notepad and waits for the result.
expect_conversion_of_100() {
  fresh_notepad
  type_amount 100 1 0 0
  keys End
  expect_text "$1"
}

# --- the cases ------------------------------------------------------------------------

# 1.08, no check, "Convert User Defined -> Euro", Return: the Enter key acts
# as OK while no other push button has the focus. 100 units are 92,59 euro.
# The next opening shows the normalised text; OK without a change publishes
# the same values again.
case_typed_rate_into_euro() {
  open_rate_dialog
  set_no_cents 0
  choose_direction into
  enter_rate 1.08
  keys Return
  expect_rate_dialog_closed
  expect_block ConversionCode=0 Scale=1000 Rate=108000 UserNoCents=0 UserFromEuro=0 UserRateText=1.08000
  expect_conversion_of_100 92,59

  local before
  before=$(probe block)
  open_rate_dialog
  click_item "$IDC_RATE_OK"
  expect_rate_dialog_closed
  [ "$(probe block)" = "$before" ] || fail "OK without a change altered the block: $(probe block | tr '\n' ' ')"
  expect_conversion_of_100 92,59
}

# 130, checked, "Convert Euro -> User Defined", a click on OK: 100 euro are
# 13000 units, typed without cents.
case_typed_rate_from_euro_without_cents() {
  open_rate_dialog
  enter_rate 130
  set_no_cents 1
  choose_direction from
  click_item "$IDC_RATE_OK"
  expect_rate_dialog_closed
  expect_block ConversionCode=16 Scale=10000000 Rate=13000000 UserNoCents=1 UserFromEuro=1 UserRateText=130,00000
  expect_conversion_of_100 13000
}

# Cancel and the close box (Alt+F4 closes through the same WM_CLOSE) put
# back the two flags the check box, the radio buttons and a currency button
# changed at once, leave UserRateText as it was though the edit box was
# filled from the rates file, and publish nothing. Escape does nothing.
case_cancel_and_close_change_nothing() {
  write_rates_file dollar=1.0876 yen=163.34
  each_row --after-failure close_rate_windows "rows failed" cancel_row -- cancel close
}

cancel_row() {
  local before no_cents from_euro
  before=$(probe block)
  no_cents=$(sed -n 's/^UserNoCents=//p' <<<"$before")
  from_euro=$(sed -n 's/^UserFromEuro=//p' <<<"$before")
  open_rate_dialog
  # A currency button sets the flag to the value it had, the check box then
  # turns it the other way; the radio button is the direction not in force.
  if [ "$no_cents" = 0 ]; then
    click_item "$IDC_DOLLAR"
    expect_entry 1.0876
  else
    click_item "$IDC_YEN"
    expect_entry 163.34
  fi
  expect_block UserNoCents="$no_cents"
  click_item "$IDC_NO_CENTS"
  expect_check "$IDC_NO_CENTS" $((1 - no_cents))
  expect_block UserNoCents=$((1 - no_cents))
  # The keys after the click reach the dialog after it: once the radio
  # button clicked after Escape shows, Escape has been handled.
  keys Escape
  if [ "$from_euro" = 0 ]; then choose_direction from; else choose_direction into; fi
  probe wait-window '#32770' "$RATE_DIALOG" 0 >/dev/null || fail "Escape closed the dialog"
  case $1 in
    cancel) click_item "$IDC_RATE_CANCEL" ;;
    close) activate_rate_dialog; keys alt+F4 ;;
  esac
  expect_rate_dialog_closed
  local after
  after=$(probe block)
  [ "$after" = "$before" ] || fail "the block changed: $(diff <(echo "$before") <(echo "$after") | tr '\n' ' ')"
  expect_conversion_of_100 15,24
}

# Each currency button fills the edit box from the rates file and sets the
# check box (only the yen has no cents); the block's text changes only
# through OK. Return while another push button has the focus presses that
# button, not OK; the file is read anew at each press.
RATES_ROWS=(
  "$IDC_DOLLAR|1.0876|0"
  "$IDC_YEN|163.34|1"
  "$IDC_CANADIAN_DOLLAR|1.4861|0"
  "$IDC_POUND|0.85312|0"
)
case_rates_file_fills_entry() {
  write_rates_file dollar=1.0876 yen=163.34 candollar=1.4861 pound=0.85312
  local text
  text=$(block_field UserRateText)
  open_rate_dialog
  each_row "buttons failed" currency_button_row "$text" -- "${RATES_ROWS[@]}"

  # Tab from the dollar button gives the yen button the focus, and with it
  # the default; Return then presses it. (A click gives a button the focus
  # but, under Wine, leaves OK the default.)
  click_item "$IDC_DOLLAR"
  expect_entry 1.0876
  write_rates_file dollar=1.0876 yen=170.5
  keys Tab Return
  expect_entry 170.5
  expect_check "$IDC_NO_CENTS" 1
  probe wait-window '#32770' "$RATE_DIALOG" 0 >/dev/null || fail "Return on the yen button ended the dialog"
  choose_direction from
  click_item "$IDC_RATE_OK"
  expect_rate_dialog_closed
  expect_block ConversionCode=16 Scale=10000000 Rate=17050000 UserNoCents=1 UserRateText=170.50000
  expect_conversion_of_100 17050
}

# currency_button_row TEXT BUTTON SHOWN [NO_CENTS]: the button fills the edit
# box with SHOWN; with NO_CENTS, it sets the check box and its flag so and
# leaves the block's text TEXT.
currency_button_row() {
  click_item "$2"
  expect_entry "$3"
  [ -n "${4:-}" ] || return 0
  expect_check "$IDC_NO_CENTS" "$4"
  expect_block UserNoCents="$4" UserRateText="$1"
}

# Without the file each currency button shows the notice, owned by the
# dialog; the edit box keeps what was typed, the button still sets the check
# box and its flag, and the dialog stays open. Once the notice is closed the
# dialog has the keys again, on its edit box with the text selected: typing
# replaces it at once.
case_missing_rates_file() {
  local before
  before=$(probe block)
  open_rate_dialog
  enter_rate 2.5
  click_item "$IDC_DOLLAR"
  expect_message "$RATES_MISSING_TEXT" "$RATE_DIALOG_OWNER"
  expect_entry 2.5
  expect_check "$IDC_NO_CENTS" 0
  expect_block UserNoCents=0
  xdotool type --delay 30 3.5
  expect_entry 3.5
  click_item "$IDC_YEN"
  expect_message "$RATES_MISSING_TEXT" "$RATE_DIALOG_OWNER"
  expect_entry 3.5
  expect_check "$IDC_NO_CENTS" 1
  expect_block UserNoCents=1
  click_item "$IDC_RATE_CANCEL"
  expect_rate_dialog_closed
  [ "$(probe block)" = "$before" ] || fail "the block changed: $(probe block | tr '\n' ' ')"
}

# An entry with anything but digits and one separator would be read as
# another rate: OK refuses it with a message owned by the dialog, and the
# dialog stays with the entry, publishing nothing. Spaces around a rate are
# dropped: "1.08 " is the rate 1.08.
case_entry_with_other_characters_refused() {
  local before
  before=$(probe block)
  open_rate_dialog
  each_row --after-failure reopen_rate_dialog "entries not refused" \
    refused_entry_row "$RATE_NOT_A_NUMBER_TEXT" "$before" -- '1.08$' '1,08EUR' '1 000,5'

  enter_rate ' 1.08 '
  set_no_cents 0
  choose_direction into
  click_item "$IDC_RATE_OK"
  expect_rate_dialog_closed
  expect_block ConversionCode=0 Scale=1000 Rate=108000 UserRateText=1.08000
  expect_conversion_of_100 92,59
}

# refused_entry_row MESSAGE BLOCK ENTRY: OK refuses ENTRY with MESSAGE,
# owned by the dialog; the dialog keeps the entry and the block stays BLOCK.
refused_entry_row() {
  enter_rate "$3"
  keys Return
  expect_message "$1" "$RATE_DIALOG_OWNER"
  expect_entry "$3"
  [ "$(probe block)" = "$2" ] || fail "the block changed: $(probe block | tr '\n' ' ')"
}

# After a row that failed: the dialog afresh, with no message box.
reopen_rate_dialog() {
  close_rate_windows
  open_rate_dialog
}

# A rate of 21474.83648 or more does not fit the conversion: OK shows a
# message owned by the dialog, the dialog stays with the entry, nothing is
# published. The largest rate that fits is taken and converts.
case_too_large_rate_refused() {
  local before
  before=$(probe block)
  open_rate_dialog
  each_row --after-failure reopen_rate_dialog "entries not refused" \
    refused_entry_row "$RATE_TOO_LARGE_TEXT" "$before" -- 30000 21474.83648 99999999999

  enter_rate 21474.83647
  set_no_cents 0
  choose_direction from
  click_item "$IDC_RATE_OK"
  expect_rate_dialog_closed
  expect_block ConversionCode=10 Scale=10000000 Rate=2147483647 UserRateText=21474.83647
  expect_conversion_of_100 '2147483,65'
}

# The rates file that the project's eurorate tool writes from the bank's
# daily file is the one the dialog reads. The tool is native: the one given
# with --eurorate, or else the native build's beside this Windows build.
case_rates_file_from_eurorate_tool() {
  local tool
  tool=${E2E_EURORATE:-$(dirname "$E2E_TALVOR_SOURCE")/../native/tools/eurorate/eurorate}
  [ -x "$tool" ] || fail "no eurorate tool at $tool"
  mkdir -p "$(dirname "$RATES_FILE")"
  "$tool" "$E2E_SOURCE_DIR/../fixtures/ecb/daily.csv" "$RATES_FILE" >"$E2E_LOGS/eurorate.log" 2>&1 ||
    fail "eurorate failed: $(cat "$E2E_LOGS/eurorate.log")"
  open_rate_dialog
  each_row "buttons failed" currency_button_row "" -- \
    "$IDC_DOLLAR|1.0913" "$IDC_YEN|168.27" "$IDC_CANADIAN_DOLLAR|1.4925" "$IDC_POUND|0.85417"
  choose_direction into
  click_item "$IDC_RATE_OK"
  expect_rate_dialog_closed
  expect_block ConversionCode=0 Scale=1000 Rate=85417 UserRateText=0.85417
  expect_conversion_of_100 117,07
}

# eurorate.exe, as the Windows package ships it, run under Wine without an
# output named: it writes this user's eurorate.ini, making its folder, and
# the dollar button reads it; nothing goes into the Windows directory. A
# read-only rates file is left alone, with a message that says so. An output
# named is written there.
case_rates_file_from_eurorate_exe() {
  local tool=${E2E_EURORATE_EXE:-$(dirname "$E2E_TALVOR_SOURCE")/eurorate.exe}
  [ -f "$tool" ] || fail "no eurorate.exe at $tool"
  cp "$E2E_SOURCE_DIR/../fixtures/ecb/daily.xml" "$E2E_PREFIX/drive_c/daily.xml"
  e2e_wine "$tool" 'C:\daily.xml' >"$E2E_LOGS/eurorate-exe.log" 2>&1 ||
    fail "eurorate.exe failed: $(cat "$E2E_LOGS/eurorate-exe.log")"
  [ -f "$RATES_FILE" ] || fail "eurorate.exe wrote no eurorate.ini into $RATES_FILE: $(cat "$E2E_LOGS/eurorate-exe.log")"
  [ ! -e "$E2E_WINDOWS_RATES_FILE" ] || fail "eurorate.exe wrote into the Windows directory"
  open_rate_dialog
  click_item "$IDC_DOLLAR"
  expect_entry 1.0913
  set_no_cents 0
  choose_direction into
  click_item "$IDC_RATE_OK"
  expect_rate_dialog_closed
  expect_block ConversionCode=0 Scale=1000 Rate=109130 UserRateText=1.09130
  expect_conversion_of_100 91,63

  # Without write bits Wine shows the file as read-only.
  local code=0
  chmod a-w "$RATES_FILE"
  e2e_wine "$tool" 'C:\daily.xml' >"$E2E_LOGS/eurorate-exe-denied.log" 2>&1 || code=$?
  chmod u+w "$RATES_FILE"
  [ "$code" = 1 ] || fail "eurorate.exe over a read-only file exited with $code"
  grep -q 'eurorate.ini: it is read-only' "$E2E_LOGS/eurorate-exe-denied.log" ||
    fail "the refusal does not say why: $(cat "$E2E_LOGS/eurorate-exe-denied.log")"

  e2e_wine "$tool" 'C:\daily.xml' 'C:\named.ini' >"$E2E_LOGS/eurorate-exe-named.log" 2>&1 ||
    fail "eurorate.exe with an output named failed: $(cat "$E2E_LOGS/eurorate-exe-named.log")"
  cmp -s "$E2E_PREFIX/drive_c/named.ini" "$RATES_FILE" || fail "the named output differs from the default one"
  rm -f "$E2E_PREFIX/drive_c/named.ini"
}

# --- commands that arrive again while the dialog or its notice waits -----------------

# posted_in_order WHAT COMMAND...: posts the main window's COMMANDs, then
# turns the Separator option on through the same queue: once the block shows
# it, every command before it has been handled. The option is put back.
posted_in_order() {
  local what=$1 command
  shift
  for command in "$@"; do probe post "$command" >/dev/null || fail "cannot post $command ($what)"; done
  probe post "$IDM_SEPARATOR" >/dev/null
  expect_block SeparatorOn=1
  probe post "$IDM_SEPARATOR" >/dev/null
  expect_block SeparatorOn=0
}

expect_window_count() {
  local got
  got=$(probe window-count '#32770' "$1")
  [ "$got" = "$2" ] || fail "$got windows '$1', expected $2 ($3)"
}

expect_in_front() {
  local got
  got=$(probe foreground)
  case $got in "foreground=#32770 title=$1"*) ;; *) fail "in front: $got, expected '$1' ($2)" ;; esac
}

# User Defined sent twice at once, then once more after the flags were
# changed, with Notepad in front: one dialog, which comes to the front and
# keeps what was clicked; Cancel then puts back the flags of its opening,
# and the command opens the dialog again afterwards.
case_user_defined_again_while_open() {
  local before
  before=$(probe block)
  probe post "$IDM_USER_DEFINED" >/dev/null || fail "cannot post the User Defined command"
  open_rate_dialog
  posted_in_order "after the two at once"
  expect_window_count "$RATE_DIALOG" 1 "sent twice at once"
  set_no_cents 1
  choose_direction from
  e2e_activate_notepad || fail "cannot activate Notepad"
  posted_in_order "with a flag changed" "$IDM_USER_DEFINED"
  expect_window_count "$RATE_DIALOG" 1 "sent again"
  expect_in_front "$RATE_DIALOG" "sent again"
  expect_check "$IDC_NO_CENTS" 1
  expect_check "$IDC_FROM_EURO" 1
  click_item "$IDC_RATE_CANCEL"
  expect_rate_dialog_closed
  local after
  after=$(probe block)
  [ "$after" = "$before" ] || fail "the block changed: $(diff <(echo "$before") <(echo "$after") | tr '\n' ' ')"
  open_rate_dialog
  click_item "$IDC_RATE_CANCEL"
  expect_rate_dialog_closed
  expect_conversion_of_100 15,24
}

# OK again while the refusal of an entry waits for its answer (a second
# press, or a Return queued behind the first), and User Defined sent
# meanwhile: one box, in front, and nothing else; once answered the dialog
# has the entry to correct, and OK then takes it.
case_ok_again_while_refused() {
  local before
  before=$(probe block)
  open_rate_dialog
  enter_rate '1.08$'
  keys Return
  probe dialog-text KAMBRELIX 10000 >/dev/null || fail "no refusal"
  # The check box, posted after OK to the same queue, shows when OK has
  # been handled; it is clicked back afterwards.
  probe post-window '#32770' "$RATE_DIALOG" 0x111 "$IDC_RATE_OK" >/dev/null
  probe post-window '#32770' "$RATE_DIALOG" 0x111 "$IDC_NO_CENTS" >/dev/null
  expect_block UserNoCents=1
  expect_window_count KAMBRELIX 1 "OK again"
  posted_in_order "while the refusal waits" "$IDM_USER_DEFINED"
  expect_window_count "$RATE_DIALOG" 1 "User Defined while the refusal waits"
  expect_window_count KAMBRELIX 1 "User Defined while the refusal waits"
  expect_in_front KAMBRELIX "User Defined while the refusal waits"
  probe post-window '#32770' "$RATE_DIALOG" 0x111 "$IDC_NO_CENTS" >/dev/null
  expect_block UserNoCents=0
  expect_message "$RATE_NOT_A_NUMBER_TEXT" "$RATE_DIALOG_OWNER"
  if probe wait-window '#32770' KAMBRELIX 1000 >/dev/null 2>&1; then fail "a second refusal follows the first"; fi
  expect_entry '1.08$'
  [ "$(probe block)" = "$before" ] || fail "the block changed: $(probe block | tr '\n' ' ')"
  enter_rate 1.08
  click_item "$IDC_RATE_OK"
  expect_rate_dialog_closed
  expect_block ConversionCode=0 Scale=1000 Rate=108000 UserRateText=1.08000
}

# The hook never acts in the controller's own process: a rate typed into the
# dialog's edit box and End leave the rate as typed, End moving the caret.
case_rate_dialog_keys_not_converted() {
  open_rate_dialog
  enter_rate 1.08
  keys End 5
  expect_entry 1.085
}
