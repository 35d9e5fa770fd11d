# shellcheck shell=bash
# Keys typed ahead of a result: typed faster than the hook's own keys come
# back, they must still reach Notepad after the result and in order, and
# amounts among them are converted in turn.

group_setup() {
  e2e_start_english_controller
  e2e_ready_notepad
}

before_each() {
  dismiss_dialogs
  given_defaults
  fresh_notepad
}

# repeat_keys N KEYSYM...: the keysyms N times over, as one list.
repeat_keys() {
  local n=$1 i
  shift
  for ((i = 0; i < n; i++)); do printf '%s ' "$@"; done
}

# repeat_text N TEXT: TEXT N times over.
repeat_text() {
  local n=$1 i
  for ((i = 0; i < n; i++)); do printf '%s' "$2"; done
}

# Forty conversions and their spaces in one stream of keys with no gap.
case_forty_conversions_in_one_stream() {
  local stream
  read -r -a stream <<<"$(repeat_keys 40 1 0 0 End space)"
  xdotool key --delay 0 "${stream[@]}"
  expect_text "$(repeat_text 40 '15,24 ')" 30000
}

# A second amount typed ahead right after the euro key and a space (digits
# with no space would go on with the result: no amount), words and a
# backspace typed ahead.
case_mixed_keys_typed_ahead() {
  xdotool key --delay 0 a b c space 1 0 0 End space 1 0 0 End space d e f BackSpace x space 5 End
  expect_text 'abc 15,24 15,24 dex 0,76' 20000
}
