# shellcheck shell=bash
# 64-bit Windows (a 64-bit prefix): the 64-bit Notepad is what it claims to
# be, the controller starts one helper, 64-bit and 32-bit Notepads open at
# once convert in turn, and once the controller is gone, by Quit or killed,
# the helper is gone too and no 64-bit program converts any more. Run with
# --win64; each case starts and ends its own controller. As a standard user,
# whose Windows folder is read-only.

# shellcheck disable=SC2034  # read by run_group.sh
E2E_STANDARD_USER=1

group_setup() {
  [ "${E2E_WINEARCH:-}" = win64 ] || e2e_die "the win64 group needs --win64"
  e2e_lang en_US
  e2e_set_decimal ,
  E2E_NOTEPAD_BITS=64 e2e_ready_notepad
  E2E_NOTEPAD64=$(notepad_pid 0) || e2e_die "no 64-bit Notepad"
  export KBX_NOTEPAD_PID=$E2E_NOTEPAD64
}

before_each() {
  dismiss_dialogs
  end_controllers
  export KBX_NOTEPAD_PID=$E2E_NOTEPAD64
}

# notepad_pid 0|1: the Windows process id of the Notepad whose WoW64 state is
# that (0: the 64-bit one).
notepad_pid() {
  probe process-info Notepad | sed -n "s/^pid=\([0-9]*\) wow64=$1 .*/\1/p" | head -n1 | grep .
}

# Starts the prefix's 32-bit Notepad beside the 64-bit one and prints its
# Windows process id.
start_notepad32() {
  e2e_wine_bg "$E2E_LOGS/notepad32.log" notepad
  local _
  for _ in $(seq 100); do
    notepad_pid 1 && return 0
    sleep 0.1
  done
  return 1
}

# close_notepad PID: closes that Notepad, emptied first so that it asks
# nothing, and waits until it has gone, so that the activation its closing
# brings comes before the next step.
close_notepad() {
  KBX_NOTEPAD_PID=$1 probe set-notepad-text '' >/dev/null || return 1
  KBX_NOTEPAD_PID=$1 probe close Notepad >/dev/null || return 1
  local _
  for _ in $(seq 100); do
    probe process-info Notepad | grep -q "^pid=$1 " || return 0
    sleep 0.1
  done
  return 1
}

end_controllers() {
  if probe wait-window KAMBRELIX "" 0 >/dev/null 2>&1; then
    probe post "$IDM_QUIT" >/dev/null 2>&1
    probe wait-no-window KAMBRELIX "" 10000 >/dev/null 2>&1 || fail "an earlier controller does not quit"
  fi
  probe close KBXHOST >/dev/null 2>&1 || true
  probe wait-no-window KBXHOST "" 5000 >/dev/null 2>&1 || true
  expect_no_block
  expect_helpers 0
}

expect_helpers() {
  local count
  count=$(probe wait-process-count TALVOR64.exe "$1" 5000) || fail "$count helpers run, expected $1"
}

# Converts 100 francs in the chosen Notepad.
expect_converts() {
  fresh_notepad
  type_amount 100 1 0 0
  keys End
  expect_text 15,24
}

# End stays an ordinary key in the chosen Notepad.
expect_no_conversion() {
  fresh_notepad
  probe clipboard-clear >/dev/null
  type_amount 100 1 0 0
  keys End x
  expect_text 100x
}

# The probe tells the two apart: a test that only believed the Notepad was
# 64-bit would pass without testing anything.
case_notepad_under_test_is_64_bit() {
  e2e_notepads_are 64 || fail "the Notepad under test is not 64-bit: $(probe process-info Notepad | tr '\n' ' ')"
  local notepad32
  notepad32=$(start_notepad32) ||
    fail "the 32-bit Notepad did not show as WoW64: $(probe process-info Notepad | tr '\n' ' ')"
  probe process-info Notepad | grep -qi "^pid=$notepad32 wow64=1 image=c:\\\\windows\\\\syswow64\\\\notepad.exe$" ||
    fail "the 32-bit Notepad is not seen as one: $(probe process-info Notepad | tr '\n' ' ')"
  close_notepad "$notepad32" || fail "the 32-bit Notepad did not close"
}

# One helper per controller: a second start of the controller starts none.
case_one_helper_for_one_controller() {
  e2e_start_english_controller
  expect_helpers 1
  local code=0
  timeout 30 env LOCPATH="$E2E_LOCPATH" LANG="$E2E_LANG" wine "$E2E_TALVOR" >"$E2E_LOGS/second.log" 2>&1 || code=$?
  [ "$code" = 0 ] || fail "the second start exited with code $code"
  expect_helpers 1
  expect_converts
  quit_talvor
  expect_helpers 0
}

# A 64-bit and a 32-bit Notepad open at once, each converting in turn, each
# result typed once; a 64-bit Notepad started after the controller converts
# too.
case_both_notepads_convert_in_turn() {
  e2e_start_english_controller
  local notepad32 later=''
  notepad32=$(start_notepad32) || fail "the 32-bit Notepad did not start"
  local _
  for _ in 1 2; do
    KBX_NOTEPAD_PID=$E2E_NOTEPAD64 expect_converts
    KBX_NOTEPAD_PID=$notepad32 expect_converts
  done
  close_notepad "$notepad32" || fail "the 32-bit Notepad did not close"

  e2e_wine_bg "$E2E_LOGS/notepad64b.log" start /wait 'C:\windows\sysnative\notepad.exe'
  for _ in $(seq 100); do
    later=$(probe process-info Notepad | sed -n 's/^pid=\([0-9]*\) wow64=0 .*/\1/p' | grep -vx "$E2E_NOTEPAD64" | head -n1)
    [ -n "$later" ] && break
    sleep 0.1
  done
  [ -n "$later" ] || fail "the second 64-bit Notepad did not start"
  KBX_NOTEPAD_PID=$later expect_converts
  close_notepad "$later" || fail "the second 64-bit Notepad did not close"
  quit_talvor
}

# From a folder whose name no 8-bit code page holds, the controller still
# finds and starts its helper, and the helper its library.
case_helper_starts_from_any_folder() {
  local folder=$E2E_WORK/$'\u674e\u96f7' file
  mkdir -p "$folder" || fail "cannot make $folder"
  for file in TALVOR.exe MERVINTA.dll TALVOR64.exe MERVINTA64.dll; do
    cp -f "$E2E_BIN/$file" "$folder/" || fail "cannot copy $file"
  done
  E2E_TALVOR=$folder/TALVOR.exe e2e_start_english_controller
  expect_helpers 1
  expect_converts
  quit_talvor
  expect_helpers 0
}

# After Quit the helper goes with the controller and its hooks with it: with
# a block published again by a stand-in controller and its 32-bit hook, the
# 64-bit Notepad still does not convert.
case_quit_ends_helper_and_its_hooks() {
  e2e_start_english_controller
  expect_helpers 1
  expect_converts
  quit_talvor
  expect_helpers 0
  expect_no_conversion
  expect_no_conversion_with_a_stand_in
}

# The same when the controller is killed: the helper sees its process end.
case_killed_controller_ends_helper() {
  e2e_start_english_controller
  expect_helpers 1
  expect_converts
  kill -KILL "$E2E_TALVOR_PID" || fail "cannot kill the controller (pid $E2E_TALVOR_PID)"
  wait_exit "$E2E_TALVOR_PID"
  expect_helpers 0
  expect_no_block
  expect_no_conversion
  expect_no_conversion_with_a_stand_in
}

expect_no_conversion_with_a_stand_in() {
  e2e_wine_bg "$E2E_LOGS/host.log" "$E2E_PROBE" host-hook "Z:$E2E_BIN/MERVINTA.dll" EuroKey=0x23 DecimalKey=0xBC
  probe wait-window KBXHOST "" 10000 >/dev/null || fail "the stand-in controller did not start"
  probe wait-block EuroKey=0x23 >/dev/null || fail "the stand-in published no block"
  expect_no_conversion
  probe close KBXHOST >/dev/null
  probe wait-no-window KBXHOST "" 10000 >/dev/null || fail "the stand-in did not end"
}

# Without the helper beside it the controller says so once and runs on:
# 32-bit programs convert, 64-bit ones do not.
case_missing_helper_leaves_32_bit_conversion() {
  mv "$E2E_BIN/TALVOR64.exe" "$E2E_BIN/TALVOR64.exe.away" || fail "cannot move the helper away"
  (
    e2e_start_english_controller
    expect_helpers 0
    local notepad32 text owner
    text=$(probe dialog-text KAMBRELIX 10000) || fail "the missing helper is not told"
    [ "$text" = "The helper for 64-bit programs (TALVOR64.exe) could not be started.\\r\
64-bit programs do not convert; 32-bit programs still convert." ] || fail "the message reads '$text'"
    owner=$(probe window-owner '#32770' KAMBRELIX)
    [ "$owner" = "class=KAMBRELIX title=KAMBRELIX 3.1" ] || fail "the message box's owner is '$owner'"
    answer_box Return
    notepad32=$(start_notepad32) || fail "the 32-bit Notepad did not start"
    KBX_NOTEPAD_PID=$notepad32 expect_converts
    close_notepad "$notepad32" || fail "the 32-bit Notepad did not close"
    expect_no_conversion
    quit_talvor
  )
  local status=$?
  mv "$E2E_BIN/TALVOR64.exe.away" "$E2E_BIN/TALVOR64.exe"
  return $status
}

# kill_helper: ends the helper as a crash would, and waits until a helper
# other than the one ended runs (or, with --none, that none comes back).
kill_helper() {
  local before after _
  before=$(probe process-ids TALVOR64.exe | tr -d '\r' | sort | tr '\n' ' ')
  [ -n "$before" ] || fail "no helper runs"
  probe end-processes TALVOR64.exe >/dev/null || fail "cannot end the helper"
  for _ in $(seq 50); do
    after=$(probe process-ids TALVOR64.exe | tr -d '\r' | sort | tr '\n' ' ')
    [ -n "$after" ] && [ "$after" != "$before" ] && break
    sleep 0.1
  done
  if [ "${1:-}" = --none ]; then
    [ -z "$after" ] || fail "the helper came back after the last restart: $after"
  else
    [ -n "$after" ] && [ "$after" != "$before" ] || fail "after the helper ($before) ended, helpers: '$after'"
  fi
}

# start_later_notepad64: a second 64-bit Notepad, started now; prints its
# Windows process id.
start_later_notepad64() {
  e2e_wine_bg "$E2E_LOGS/notepad64-later.log" start /wait 'C:\windows\sysnative\notepad.exe'
  local _ later
  for _ in $(seq 100); do
    later=$(probe process-info Notepad | sed -n 's/^pid=\([0-9]*\) wow64=0 .*/\1/p' | grep -vx "$E2E_NOTEPAD64" | head -n1)
    [ -n "$later" ] && echo "$later" && return 0
    sleep 0.1
  done
  return 1
}

# A helper that ends while the controller runs is started again, three
# times: a 64-bit Notepad started after that converts, so the last helper
# hooks it. The fourth time the controller gives up, with one message owned
# by its window, and 32-bit programs still convert. (Wine keeps the hooks of
# an ended process in the threads they were put on, so the first Notepad
# would convert either way: only a Notepad started later shows the helper
# at work.)
case_helper_comes_back() {
  e2e_start_english_controller
  expect_helpers 1
  local _ text owner later notepad32
  for _ in 1 2 3; do
    kill_helper
    expect_helpers 1
  done
  later=$(start_later_notepad64) || fail "the second 64-bit Notepad did not start"
  KBX_NOTEPAD_PID=$later expect_converts
  close_notepad "$later" || fail "the second 64-bit Notepad did not close"

  kill_helper --none
  text=$(probe dialog-text KAMBRELIX 10000) || fail "no message after the last restart"
  [ "$text" = "The helper for 64-bit programs (TALVOR64.exe) stopped and could not be started again.\\r\
64-bit programs do not convert until KAMBRELIX is started again; 32-bit programs still convert." ] ||
    fail "the message reads '$text'"
  owner=$(probe window-owner '#32770' KAMBRELIX)
  [ "$owner" = "class=KAMBRELIX title=KAMBRELIX 3.1" ] || fail "the message box's owner is '$owner'"
  answer_box Return
  expect_helpers 0
  ! probe wait-window '#32770' KAMBRELIX 2000 >/dev/null 2>&1 || fail "a second message came"
  notepad32=$(start_notepad32) || fail "the 32-bit Notepad did not start"
  KBX_NOTEPAD_PID=$notepad32 expect_converts
  close_notepad "$notepad32" || fail "the 32-bit Notepad did not close"
  quit_talvor
}

# On 64-bit Windows the 64-bit pair beside the controller must be of its
# build too: either one of another build (its mark changed) stops start-up
# with one message, before any helper runs.
case_64_bit_file_of_another_build_is_told() {
  local header id
  header=$(dirname "$E2E_TALVOR_SOURCE")/generated/kambrelix_build_id.h
  id=$(sed -n 's/^#define KAMBRELIX_BUILD_ID "\(.*\)"$/\1/p' "$header")
  [ ${#id} = 16 ] || fail "no build id in $header"
  each_row --after-failure dismiss_dialogs "files not refused" other_build_row "$id" -- TALVOR64.exe MERVINTA64.dll
}

# other_build_row ID FILE: FILE's mark changed; the controller refuses to start.
other_build_row() {
  local folder=$E2E_WORK/other-build file text
  rm -rf "$folder"
  mkdir -p "$folder"
  for file in TALVOR.exe MERVINTA.dll TALVOR64.exe MERVINTA64.dll; do cp "$E2E_BIN/$file" "$folder/"; done
  python3 - "$folder/$2" "$1" <<'PY' || fail "no build mark in $2"
import sys
path, mark = sys.argv[1], sys.argv[2].encode()
data = open(path, "rb").read()
assert data.count(mark) == 1
open(path, "wb").write(data.replace(mark, b"0123456789abcdef"))
PY
  e2e_wine_bg "$E2E_LOGS/other-build.log" "$folder/TALVOR.exe"
  local pid=$E2E_LAST_PID
  text=$(probe dialog-text KAMBRELIX 20000) || fail "no message box"
  [ "$text" = "The euro converter could not start: $2 beside it is of another version of KAMBRELIX; \
all its files must be of one version.\\rInstall KAMBRELIX again." ] || fail "the message box reads '$text'"
  expect_helpers 0
  answer_box Return
  wait_exit "$pid"
  [ "$E2E_EXIT_CODE" = 1 ] || fail "the controller ended with code $E2E_EXIT_CODE"
  expect_no_block
}
