# shellcheck shell=bash
# Checks and givens for the cases of the end-to-end suite. Sourced after
# lib.sh. A case runs in a subshell: fail ends it with its message.

fail() {
  printf 'FAIL: %s\n' "$*" >&2
  exit 1
}

# expect_text TEXT: waits until Notepad holds exactly TEXT (escapes as
# kbx_probe prints them: \r, \n, \\, \xHH).
expect_text() {
  local got
  got=$(probe wait-notepad-text "$1" "${2:-10000}") || fail "Notepad holds '$got', expected '$1'"
}

# expect_block NAME=VALUE...: waits until the settings block holds them all.
expect_block() {
  local got
  got=$(probe wait-block "$@" "${E2E_BLOCK_TIMEOUT:-10000}") ||
    fail "the block does not hold $*; it holds: $(echo "$got" | tr '\n' ' ')"
}

expect_no_block() {
  probe wait-no-block 10000 >/dev/null 2>&1 || fail "the block still exists"
}

expect_selection() {
  local got
  got=$(probe notepad-selection) || fail "no Notepad"
  [ "$got" = "$1" ] || fail "Notepad's selection is '$got', expected '$1'"
}

# each_row [--after-failure FUNCTION] [--after-each FUNCTION] WHAT COMMAND [ARG...] -- ROW...:
# runs COMMAND ARG... with the '|'-separated fields of each ROW after them,
# each row in a subshell, so that a failing row does not stop the others;
# then fails with WHAT and every row that failed. --after-failure runs after
# a row that failed (to close what it left open), --after-each after every row.
each_row() {
  local after_failure=: after_each=:
  while :; do
    case $1 in
      --after-failure) after_failure=$2; shift 2 ;;
      --after-each) after_each=$2; shift 2 ;;
      *) break ;;
    esac
  done
  local what=$1 command=()
  shift
  while [ $# -gt 0 ] && [ "$1" != -- ]; do
    command+=("$1")
    shift
  done
  [ $# -gt 0 ] || fail "each_row: no -- before the rows"
  shift
  local row fields failed_rows=()
  for row in "$@"; do
    # The '|' added keeps an empty last field.
    IFS='|' read -r -a fields <<<"$row|"
    if ! ( "${command[@]}" "${fields[@]}" ); then
      failed_rows+=("'$row'")
      "$after_failure"
    fi
    "$after_each"
  done
  [ ${#failed_rows[@]} -eq 0 ] || fail "$what: ${failed_rows[*]}"
}

# block_field NAME: the field's value as kbx_probe prints it.
block_field() {
  probe block | sed -n "s/^$1=//p"
}

# --- the controller's settings, set through its menu commands -------------------

# Into-euro and out-of-euro commands with the ConversionCode, Scale and Rate
# each publishes.
declare -A E2E_CONVERSION=(
  [$IDM_FRANC_TO_EURO]="0 1000 655957" [$IDM_EURO_TO_FRANC]="10 10000000 655957"
  [$IDM_MARK_TO_EURO]="1 1000 195583" [$IDM_EURO_TO_MARK]="11 10000000 195583"
  [$IDM_GUILDER_TO_EURO]="2 1000 220371" [$IDM_EURO_TO_GUILDER]="12 10000000 220371"
  [$IDM_FINNISH_MARK_TO_EURO]="3 1000 594573" [$IDM_EURO_TO_FINNISH_MARK]="13 10000000 594573"
  [$IDM_SCHILLING_TO_EURO]="4 100 137603" [$IDM_EURO_TO_SCHILLING]="14 1000000 137603"
  [$IDM_PUNT_TO_EURO]="5 10000 787564" [$IDM_EURO_TO_PUNT]="15 100000000 787564"
  [$IDM_BELGIAN_FRANC_TO_EURO]="6 100 403399" [$IDM_EURO_TO_BELGIAN_FRANC]="16 1000000 403399"
  [$IDM_LIRA_TO_EURO]="7 1 193627" [$IDM_EURO_TO_LIRA]="17 10000 193627"
  [$IDM_PESETA_TO_EURO]="8 10 166386" [$IDM_EURO_TO_PESETA]="18 100000 166386"
  [$IDM_ESCUDO_TO_EURO]="9 10 200482" [$IDM_EURO_TO_ESCUDO]="19 100000 200482"
  [$IDM_DRACHMA_TO_EURO]="6 10 340750" [$IDM_EURO_TO_DRACHMA]="16 100000 340750"
  [$IDM_TOLAR_TO_EURO]="0 10 239640" [$IDM_EURO_TO_TOLAR]="10 100000 239640"
  [$IDM_CYPRUS_POUND_TO_EURO]="0 10000 585274" [$IDM_EURO_TO_CYPRUS_POUND]="10 100000000 585274"
  [$IDM_MALTESE_LIRA_TO_EURO]="0 10000 429300" [$IDM_EURO_TO_MALTESE_LIRA]="10 100000000 429300"
  [$IDM_KORUNA_TO_EURO]="0 100 301260" [$IDM_EURO_TO_KORUNA]="10 1000000 301260"
  [$IDM_KROON_TO_EURO]="0 100 156466" [$IDM_EURO_TO_KROON]="10 1000000 156466"
  [$IDM_LATS_TO_EURO]="0 10000 702804" [$IDM_EURO_TO_LATS]="10 100000000 702804"
  [$IDM_LITAS_TO_EURO]="0 1000 345280" [$IDM_EURO_TO_LITAS]="10 10000000 345280"
  [$IDM_KUNA_TO_EURO]="0 1000 753450" [$IDM_EURO_TO_KUNA]="10 10000000 753450"
  [$IDM_LEV_TO_EURO]="0 1000 195583" [$IDM_EURO_TO_LEV]="10 10000000 195583"
)
declare -A E2E_EURO_KEY=([$IDM_UPPER_TWO_KEY]=0xDE [$IDM_END_KEY]=0x23 [$IDM_F12_KEY]=0x7B [$IDM_INSERT_KEY]=0x2D)
declare -A E2E_TOGGLE=([$IDM_SEPARATOR]=SeparatorOn [$IDM_CONFIRMATION]=ConfirmOn [$IDM_APPEND_SYMBOL]=AppendSymbolOn)

# given_conversion COMMAND: posts the command and waits until the block
# holds the pair it stands for.
given_conversion() {
  local values
  read -r -a values <<<"${E2E_CONVERSION[$1]}"
  probe post "$1" >/dev/null || fail "cannot post command $1"
  expect_block ConversionCode="${values[0]}" Scale="${values[1]}" Rate="${values[2]}"
}

given_euro_key() {
  probe post "$1" >/dev/null || fail "cannot post command $1"
  expect_block EuroKey="${E2E_EURO_KEY[$1]}"
}

# given_option COMMAND 0|1: toggles the option only when it is not already so.
given_option() {
  local field=${E2E_TOGGLE[$1]}
  if [ "$(block_field "$field")" != "$2" ]; then
    probe post "$1" >/dev/null || fail "cannot post command $1"
  fi
  expect_block "$field=$2"
}

# The conversion of the road: French Franc into euro, End, all options off.
given_defaults() {
  given_option "$IDM_SEPARATOR" 0
  given_option "$IDM_CONFIRMATION" 0
  given_option "$IDM_APPEND_SYMBOL" 0
  given_euro_key "$IDM_END_KEY"
  given_conversion "$IDM_FRANC_TO_EURO"
}

# --- the desktop -------------------------------------------------------------------

# Minimised, as a user puts it back into the notification area.
hide_controller_window() {
  probe post-window KAMBRELIX '' 0x112 0xF020 0 >/dev/null # WM_SYSCOMMAND, SC_MINIMIZE
}

# choose_from_menu KEYSYM...: the controller's window opened from its icon
# and put in front, then its menus driven with the keys a user presses (Alt
# and the access keys, arrows, Return); the window goes back to the tray.
choose_from_menu() {
  if ! probe wait-visible KAMBRELIX "" 0 >/dev/null 2>&1; then
    probe post-window KAMBRELIX '' "$ICON_MESSAGE" 0 0x203 >/dev/null # the icon's double-click
    probe wait-visible KAMBRELIX "" 5000 >/dev/null || fail "the controller's window does not open"
  fi
  e2e_focus_desktop
  probe activate KAMBRELIX "" 5000 >/dev/null || fail "cannot activate the controller's window"
  # Keys reach its menus only with the X focus on the window's own X window.
  local window
  window=$(xdotool search --name '^KAMBRELIX 3\.1$' 2>/dev/null | head -n1)
  [ -n "$window" ] || fail "no X window for the controller's window"
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  keys "$@"
  hide_controller_window
  e2e_focus_desktop
}

# activate_window TITLE: a dialog box of that caption to the front; when
# Wine does not let it come, with the X focus put on the desktop first.
activate_window() {
  probe activate '#32770' "$1" 3000 >/dev/null 2>&1 && return 0
  e2e_focus_desktop
  probe activate '#32770' "$1" 5000 >/dev/null
}

# answer_box KEY: the controller's message box (its caption is KAMBRELIX) to
# the front, KEY pressed on it (n, Return), and the box gone.
answer_box() {
  activate_window KAMBRELIX || fail "cannot activate the box"
  keys "$1"
  probe wait-no-window '#32770' KAMBRELIX 10000 >/dev/null || fail "the box stays after $1"
}

# Answers a confirmation box that a failed case left open.
dismiss_dialogs() {
  local _
  for _ in 1 2 3; do
    probe wait-no-window '#32770' KAMBRELIX 0 >/dev/null 2>&1 && return 0
    (answer_box n) 2>/dev/null && return 0
  done
  fail "a confirmation box stays open"
}

# Empty Notepad with the focus, and the hook's capture in that process empty:
# Escape is a key that resets the capture and that Notepad ignores.
fresh_notepad() {
  e2e_activate_notepad || fail "cannot activate Notepad"
  probe set-notepad-text '' >/dev/null || fail "no Notepad"
  keys Escape
}

# Types KEYSYMS and waits until Notepad shows TEXT, so that the hook has
# seen every key before the next one (the euro key, say) comes.
type_amount() {
  local shown=$1
  shift
  keys "$@"
  expect_text "$shown"
}

# --- what the applications receive -----------------------------------------------------

# keylog_start: logs every key event of the desktop into RUN/keys.log.
keylog_start() {
  E2E_KEYLOG=$E2E_RUN/keys.log
  rm -f "$E2E_KEYLOG"
  e2e_wine_bg "$E2E_LOGS/keylog.log" "$E2E_PROBE" keylog "$E2E_KEYLOG"
  probe wait-window KBXKEYLOG "" 10000 >/dev/null || fail "the key log did not start"
}

keylog_stop() {
  probe close KBXKEYLOG >/dev/null 2>&1 || true
  probe wait-no-window KBXKEYLOG "" 5000 >/dev/null 2>&1 || true
}

# The synthesised key events, as "down 0x08" lines, one per line.
keylog_injected() {
  sed -n 's/ injected$//p' "$E2E_KEYLOG"
}

# taps VK...: the down and up lines of a sequence of taps.
taps() {
  local vk
  for vk in "$@"; do
    printf 'down 0x%s\nup 0x%s\n' "$vk" "$vk"
  done
}

# expect_injected LINES: waits until the synthesised key events logged since
# keylog_start are exactly LINES, then ends the logger. The user's own keys
# interleave with them in the log, so only the synthesised ones count.
expect_injected() {
  local got
  for _ in $(seq 100); do
    got=$(keylog_injected)
    [ "$got" = "$1" ] && break
    sleep 0.05
  done
  keylog_stop
  [ "$got" = "$1" ] || fail "the keys typed were: $(echo "$got" | tr '\n' ' '), expected: $(echo "$1" | tr '\n' ' ')"
}

# --- the controller's process -------------------------------------------------------------

# wait_exit PID: waits for a background Wine program of this shell to end
# and sets E2E_EXIT_CODE to its exit code; fails after 20 s. (Not through
# $(...): only the shell that started the program can read its exit code.)
wait_exit() {
  local _
  for _ in $(seq 400); do
    kill -0 "$1" 2>/dev/null || break
    sleep 0.05
  done
  kill -0 "$1" 2>/dev/null && fail "process $1 did not end"
  E2E_EXIT_CODE=0
  wait "$1" || E2E_EXIT_CODE=$?
}

# Quits the controller through File, Quit and checks that it ends with code
# 0 and takes its window and block with it.
quit_talvor() {
  probe post "$IDM_QUIT" >/dev/null || fail "no controller window to quit"
  wait_exit "$E2E_TALVOR_PID"
  [ "$E2E_EXIT_CODE" = 0 ] || fail "the controller exited with code $E2E_EXIT_CODE"
  probe wait-no-window KAMBRELIX "" 10000 >/dev/null || fail "the controller's window is still there"
  expect_no_block
}
