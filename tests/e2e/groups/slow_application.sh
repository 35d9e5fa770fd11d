# shellcheck shell=bash
# Keys typed ahead of a result in an application whose every key press
# costs its thread time (an older keyboard hook further down the chain: an
# input method, an accessibility or a remote-control tool). The stand-in is
# kbx_probe slow-notepad, a window of class Notepad with an edit control and
# a thread hook of its own that sleeps.

group_setup() {
  e2e_comma_controller
}

before_each() {
  dismiss_dialogs
  given_defaults
}

# slow_notepad MS [EVERY]: the stand-in started afresh and active. Num Lock
# does not matter: results type their digits either way.
slow_notepad() {
  probe close Notepad >/dev/null 2>&1 || true
  probe wait-no-window Notepad "" 10000 >/dev/null 2>&1 || true
  e2e_wine_bg "$E2E_LOGS/slow_notepad.log" "$E2E_PROBE" slow-notepad "$@"
  probe wait-window Notepad "" 20000 >/dev/null || fail "the stand-in did not appear"
  e2e_activate_notepad || fail "cannot activate the stand-in"
  # Keys reach it only with the X focus on its own X window, as for a dialog.
  local wid
  wid=$(xdotool search --name '^Slow - Notepad$' 2>/dev/null | head -n1)
  if [ -n "$wid" ]; then xdotool windowfocus --sync "$wid" 2>/dev/null || true; fi
}

# Each row: milliseconds | every how many presses | the keys, typed at full
# speed | what the stand-in then holds.
SLOW_ROWS=(
  "150|1|2 5 End x 2 5 End x 2 5 End x|3,81x3,81x3,81x"
  "900|7|1 0 0 End space 1 0 0 End space 1 0 0 End space 1 0 0 End space|15,24 15,24 15,24 15,24 "
)

slow_row() {
  local keys_typed
  read -r -a keys_typed <<<"$3"
  slow_notepad "$1" "$2"
  xdotool key --delay 0 "${keys_typed[@]}"
  expect_text "$4" 60000
}

case_keys_typed_ahead_in_a_slow_application() {
  each_row "rows failed" slow_row -- "${SLOW_ROWS[@]}"
  probe close Notepad >/dev/null 2>&1 || true
}
