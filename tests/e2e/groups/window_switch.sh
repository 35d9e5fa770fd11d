# shellcheck shell=bash
# Another window brought to the front while a result is sent: the system
# gives the keys still to come to that window. None of them may change its
# text, and the window that had the amount keeps the amount, the whole
# result or, when it took part of the keys before the switch, that part.
#
# Two Notepads: the one typed into (KBX_NOTEPAD_PID for every probe
# command) and the other, which kbx_probe switch-at-key brings to the front
# once its low-level hook has seen a given synthesised press: the switch
# lands among the result's keys wherever the row says, with no sleep.

# The amount and its result (French Franc into euro, the comma key).
SWITCH_AMOUNT='a 12345678901'
SWITCH_RESULT='a 1882086615,59'
# The result's presses: 11 backspaces, 13 characters, the last Ctrl.
SWITCH_PRESSES=25
SWITCH_OTHER_TEXT='other text'

group_setup() {
  e2e_comma_controller
  e2e_start_notepad
  NOTEPAD_OTHER=$(notepad_ids)
  e2e_wine_bg "$E2E_LOGS/notepad-typed.log" notepad
  local _
  for _ in $(seq 200); do
    NOTEPAD_TYPED=$(notepad_ids | grep -vx "$NOTEPAD_OTHER")
    [ -n "$NOTEPAD_TYPED" ] && break
    sleep 0.1
  done
  [ -n "$NOTEPAD_TYPED" ] || e2e_die "the second Notepad did not appear"
  # Side by side, so that the picture of a failure shows both.
  KBX_NOTEPAD_PID=$NOTEPAD_TYPED probe move-window Notepad 0 0 400 250 >/dev/null
  KBX_NOTEPAD_PID=$NOTEPAD_OTHER probe move-window Notepad 400 300 400 250 >/dev/null
  export KBX_NOTEPAD_PID=$NOTEPAD_TYPED
  e2e_activate_notepad || e2e_die "cannot activate Notepad"
  e2e_numlock_on
}

before_each() {
  dismiss_dialogs
  given_defaults
}

# The Windows process ids of the running Notepads, one a line.
notepad_ids() { probe process-info Notepad | sed -n 's/^pid=\([0-9]*\) .*/\1/p'; }

other() { KBX_NOTEPAD_PID=$NOTEPAD_OTHER probe "$@"; }

# What the typed-into Notepad may hold after a switch: the amount with none
# or some of its characters erased, or a beginning of the result.
allowed_after_switch() {
  local i
  for ((i = 0; i <= 11; i++)); do printf '%s\n' "${SWITCH_AMOUNT:0:${#SWITCH_AMOUNT}-i}"; done
  for ((i = 3; i <= ${#SWITCH_RESULT}; i++)); do printf '%s\n' "${SWITCH_RESULT:0:i}"; done
}

# typed_after KEY: waits until Notepad's text ends with KEY and prints it.
# When no key of the result came back, the hook holds the keys typed next
# until the application has taken no key for its patience (a second): the
# next key after that pause lets them through (Escape, which Notepad
# ignores; not a modifier, which would be down when they are typed).
typed_after() {
  local got round _
  for round in 1 2; do
    for _ in $(seq 20); do
      got=$(probe notepad-text)
      if [ "${got%"$1"}" != "$got" ]; then
        printf '%s\n' "$got"
        return 0
      fi
      sleep 0.1
    done
    [ "$round" = 2 ] || { sleep 1.2; keys Escape; }
  done
  printf '%s\n' "$got"
  return 1
}

# switch_row PRESS: the amount typed, the switcher armed for the PRESS-th
# press, End. A key typed into each window afterwards comes behind every
# key of the result queued for it, so the texts are read once it shows.
switch_row() {
  local press=$1 out=$E2E_RUN/switch.out got _
  other set-notepad-text "$SWITCH_OTHER_TEXT" >/dev/null || fail "no other Notepad"
  other notepad-select ${#SWITCH_OTHER_TEXT} ${#SWITCH_OTHER_TEXT} >/dev/null
  fresh_notepad
  # shellcheck disable=SC2046  # one keysym a character
  type_amount "$SWITCH_AMOUNT" a space $(grep -o . <<<"${SWITCH_AMOUNT#a }")
  rm -f "$out"
  KBX_NOTEPAD_PID=$NOTEPAD_OTHER e2e_wine_bg "$out" "$E2E_PROBE" switch-at-key "$press" Notepad
  probe wait-window KBXSWITCH "" 10000 >/dev/null || fail "the switcher did not start"
  keys End
  if [ "$press" -gt "$SWITCH_PRESSES" ]; then
    # The result was sent whole before any switch.
    expect_text "$SWITCH_RESULT"
  else
    for _ in $(seq 100); do
      grep -q switched "$out" 2>/dev/null && break
      sleep 0.1
    done
    grep -q switched "$out" || fail "no switch at press $press"
    keys x
    got=$(other wait-notepad-text "${SWITCH_OTHER_TEXT}x" 10000) ||
      fail "at press $press the other window was given keys: it holds '$got'"
    e2e_activate_notepad || fail "cannot activate Notepad again"
    keys y
    got=$(typed_after y) || fail "the y typed after the switch never reached Notepad: it holds '$got'"
    grep -qxF -- "${got%y}" <(allowed_after_switch) ||
      fail "at press $press Notepad holds '$got', not the amount, a part of the result or all of it, then y"
  fi
  got=$(other notepad-text)
  case $got in "$SWITCH_OTHER_TEXT" | "${SWITCH_OTHER_TEXT}x") ;; *) fail "the other window holds '$got'" ;; esac
}

# After each row, also one that failed half way.
close_switcher() {
  probe close KBXSWITCH >/dev/null 2>&1
  probe wait-no-window KBXSWITCH "" 5000 >/dev/null 2>&1
}

# Each row: the press of the result at which the other window comes to the
# front: among the backspaces, at the first digit, among the digits, at the
# decimal key, at the last Ctrl; past the last press, no switch.
SWITCH_ROWS=(1 6 11 12 18 22 25 26)

case_window_switched_while_the_result_is_sent() {
  each_row --after-each close_switcher "rows failed" switch_row -- "${SWITCH_ROWS[@]}"
}
