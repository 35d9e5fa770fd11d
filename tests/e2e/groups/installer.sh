# shellcheck shell=bash
# The installer as a standard user meets it, in a Wine prefix made afresh for
# the run: a silent install for the current user, the installed converter
# converting in Notepad; setup again over it while Notepad holds the library
# (the old files replaced, the converter started again); a silent uninstall
# while Notepad holds the library, and after the next log-on nothing of it
# left but the user's rates file.

# shellcheck disable=SC2034  # read by run_group.sh
E2E_STANDARD_USER=1 E2E_FRESH_PREFIX=1

SETUP_EXE=${E2E_SETUP_EXE:-$(dirname "$E2E_TALVOR_SOURCE")/kambrelix-setup.exe}
PACKAGE=$(dirname "$SETUP_EXE")/package
UNINSTALL_KEY='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\KAMBRELIX'
RUNONCE_KEY='HKCU\Software\Microsoft\Windows\CurrentVersion\RunOnce'

group_setup() {
  [ -f "$SETUP_EXE" ] || e2e_die "no installer at $SETUP_EXE"
  e2e_lang en_US
  e2e_set_decimal ,
  cp "$SETUP_EXE" "$E2E_RUN/kambrelix-setup.exe"
}

# unix_path_of VARIABLE: where a Windows folder variable of this prefix
# points, as a Unix path.
unix_path_of() {
  local windows
  windows=$(e2e_wine cmd /c echo "%$1%" 2>/dev/null | tr -d '\r')
  winepath -u "$windows" 2>/dev/null
}

# Where the installer puts things for this user.
installed_paths() {
  APPDATA_DIR=$(unix_path_of APPDATA)
  INSTALL_DIR=$(unix_path_of LOCALAPPDATA)/Programs/KAMBRELIX
  MENU_DIR="$APPDATA_DIR/Microsoft/Windows/Start Menu/Programs/KAMBRELIX"
  STARTUP_LINK="$APPDATA_DIR/Microsoft/Windows/Start Menu/Programs/Startup/KAMBRELIX.lnk"
  RATES_FILE=$APPDATA_DIR/KAMBRELIX/eurorate.ini
}

# run_installer LOG EXE [ARG...]: a setup or uninstall run to its end.
run_installer() {
  local log=$E2E_LOGS/$1
  shift
  timeout 120 env LOCPATH="$E2E_LOCPATH" LANG="$E2E_LANG" wine "$@" >"$log" 2>&1 ||
    fail "$(basename "$2") $* failed: $(tail -n5 "$log")"
}

silent_install() { run_installer "setup-$1.log" "$E2E_RUN/kambrelix-setup.exe" /S; }

# The files of the package this Windows takes (the 64-bit pair only on a
# 64-bit one), and the uninstaller: exactly those, nothing left of another build.
expect_installed_package() {
  local expected actual
  expected=$(
    cd "$PACKAGE" && find . -type f | sed 's|^\./||' |
      if [ "${E2E_WINEARCH:-win32}" = win64 ]; then cat; else grep -v '64\.'; fi
    echo uninstall.exe
  )
  actual=$(cd "$INSTALL_DIR" 2>/dev/null && find . -type f | sed 's|^\./||')
  [ "$(sort <<<"$expected")" = "$(sort <<<"$actual")" ] ||
    fail "installed: $(sort <<<"$actual" | tr '\n' ' '); expected: $(sort <<<"$expected" | tr '\n' ' ')"
  local file
  while read -r file; do
    [ "$file" = uninstall.exe ] || cmp -s "$PACKAGE/$file" "$INSTALL_DIR/$file" || fail "$file is not the package's"
  done <<<"$expected"
}

# Nothing machine-wide: the list of files replaced at the next restart, which
# only an administrator may write, stays empty.
expect_no_restart_renames() {
  ! e2e_wine reg query 'HKLM\System\CurrentControlSet\Control\Session Manager' \
    /v PendingFileRenameOperations >/dev/null 2>&1 || fail "files were left for the machine's next restart"
}

# run_once_files: the Unix paths of the files the product's run-once entries
# delete, one a line.
run_once_files() {
  e2e_wine reg query "$RUNONCE_KEY" 2>/dev/null | tr -d '\r' |
    sed -n 's/^ *KAMBRELIX .*REG_SZ.* \/c del \/f \/q "\([^"]*\)".*$/\1/p' |
    while read -r file; do winepath -u "$file" 2>/dev/null; done
}

# The user logs off (every program of the session ends, the desktop's too,
# which Wine lets hold the hook library) and on again: the run-once entries run.
log_off_and_on() {
  e2e_stop_wine
  wineserver -p >/dev/null 2>&1 || true
  local ran
  ran=$(probe run-once) || fail "a run-once entry failed: $ran"
}

# expect_nothing_left KEPT [FILE...]: after the uninstall and the next
# log-on, nothing of the product in the user's folders but KEPT, none of the
# FILEs, and nothing of it in the registry, read from the files Wine keeps it
# in once the session has ended.
expect_nothing_left() {
  local kept=$1 left=() file line user_folder
  shift
  [ ! -e "$INSTALL_DIR" ] || left+=("$INSTALL_DIR")
  for file in "$@" "$MENU_DIR" "$STARTUP_LINK"; do
    [ ! -e "$file" ] || left+=("$file")
  done
  user_folder=$(dirname "$(dirname "$APPDATA_DIR")")
  while read -r file; do
    [ -n "$kept" ] && { [ "$file" = "$kept" ] || [ "$file" = "$(dirname "$kept")" ]; } || left+=("$file")
  done < <(find "$user_folder" -iname '*kambrelix*' -o -iname '*talvor*' -o -iname '*mervinta*' -o -iname 'eurorate*')
  e2e_stop_wine
  while read -r line; do
    left+=("$line")
  done < <(grep -i 'kambrelix\|talvor\|mervinta' "$E2E_PREFIX/user.reg" "$E2E_PREFIX/system.reg")
  [ ${#left[@]} -eq 0 ] || fail "left after the uninstall and the next log-on: ${left[*]}"
}

# start_installed_controller: the converter from where the installer put it,
# converting in a fresh Notepad (so the library is loaded there).
start_installed_controller() {
  # shellcheck disable=SC2034  # read by e2e_start_talvor
  E2E_TALVOR=$INSTALL_DIR/TALVOR.exe
  e2e_start_talvor 0x23
  e2e_ready_notepad
  fresh_notepad
  type_amount 100 1 0 0
  keys End
  expect_text 15,24
}

# Setup over an installed copy of another build (marked by a byte more at the
# end of its library and controller, which Windows ignores), while that
# controller runs and Notepad holds that library: every file is the new
# build's, the old library waits outside the folder for the next log-on, and
# the new converter runs.
case_upgrade_with_the_library_in_use() {
  installed_paths
  silent_install first
  printf 'old' >>"$INSTALL_DIR/MERVINTA.dll"
  printf 'old' >>"$INSTALL_DIR/TALVOR.exe"
  start_installed_controller

  silent_install upgrade
  wait_exit "$E2E_TALVOR_PID"
  [ "$E2E_EXIT_CODE" = 0 ] || fail "the old converter ended with code $E2E_EXIT_CODE"
  expect_installed_package
  probe wait-window KAMBRELIX "" 20000 >/dev/null || fail "the converter was not started again"
  probe process-info KAMBRELIX | grep -qi 'image=.*\\Programs\\KAMBRELIX\\TALVOR.exe$' ||
    fail "the converter running is not the installed one: $(probe process-info KAMBRELIX)"
  expect_no_restart_renames
  local set_aside=() file
  mapfile -t set_aside < <(run_once_files)
  [ ${#set_aside[@]} -ge 1 ] || fail "no run-once entry for the library in use"
  for file in "${set_aside[@]}"; do
    [ -f "$file" ] || fail "the run-once entry names $file, which is not there"
    case $file in "$INSTALL_DIR"/*) fail "set aside inside the installation folder: $file" ;; esac
  done
  [ "$(tail -c3 "${set_aside[0]}")" = old ] || fail "the file set aside is not the old library"

  # The new controller converts in a Notepad that never had the old library.
  kill "$E2E_NOTEPAD_PID" 2>/dev/null
  probe wait-no-window Notepad "" 10000 >/dev/null || fail "Notepad does not end"
  e2e_ready_notepad
  fresh_notepad
  type_amount 100 1 0 0
  keys End
  expect_text 15,24

  log_off_and_on
  for file in "${set_aside[@]}"; do
    [ ! -e "$file" ] || fail "still there after the next log-on: $file"
  done
  [ -z "$(run_once_files)" ] || fail "run-once entries left after the log-on"
}

# Install, convert, a rates file of the user's own, and a silent uninstall
# while Notepad holds the library: the converter quits, the folder goes at
# once, and after the next log-on nothing of the product is left in the
# user's folders or registry but the rates file (a silent uninstall keeps it).
case_install_convert_uninstall_after_log_on() {
  installed_paths
  silent_install first
  expect_installed_package
  local missing=() file
  for file in KAMBRELIX.lnk 'KAMBRELIX Help.lnk' 'Uninstall KAMBRELIX.lnk'; do
    [ -f "$MENU_DIR/$file" ] || missing+=("Start menu: $file")
  done
  [ ${#missing[@]} -eq 0 ] || fail "not installed: ${missing[*]}"
  [ ! -e "$STARTUP_LINK" ] || fail "the Startup shortcut is there, though off by default"
  e2e_wine reg query "$UNINSTALL_KEY" /v UninstallString >/dev/null 2>&1 || fail "no uninstall entry"
  "$E2E_SOURCE_DIR/../binary/check_manifest.sh" "$INSTALL_DIR/uninstall.exe" >/dev/null ||
    fail "the uninstaller has no manifest"
  start_installed_controller
  mkdir -p "$(dirname "$RATES_FILE")"
  printf '[Rates]\r\n' >"$RATES_FILE"

  # The uninstaller quits the converter first, which ends as File, Quit ends it.
  # As the Start menu and the list of installed programs start it.
  local quiet
  quiet=$(e2e_wine reg query "$UNINSTALL_KEY" /v QuietUninstallString | tr -d '\r' |
    sed -n 's/.*REG_SZ *"[^"]*" //p')
  [ -n "$quiet" ] || fail "no quiet uninstall command"
  # shellcheck disable=SC2086  # its arguments, split as Windows splits them
  run_installer uninstall.log "$INSTALL_DIR/uninstall.exe" $quiet
  wait_exit "$E2E_TALVOR_PID"
  [ "$E2E_EXIT_CODE" = 0 ] || fail "the converter ended with code $E2E_EXIT_CODE"
  expect_no_block
  # Only the uninstaller, which held itself open, waits for the next log-on.
  local left_now
  left_now=$(cd "$INSTALL_DIR" 2>/dev/null && find . -mindepth 1 | tr '\n' ' ')
  [ -z "$left_now" ] || [ "$left_now" = './uninstall.exe ' ] || fail "left in the installation folder: $left_now"
  expect_no_restart_renames
  local set_aside=()
  mapfile -t set_aside < <(run_once_files)
  [ ${#set_aside[@]} -ge 1 ] || fail "no run-once entry for the library Notepad holds"

  log_off_and_on
  [ -f "$RATES_FILE" ] || fail "the silent uninstall removed the rates file"
  expect_nothing_left "$RATES_FILE" "${set_aside[@]}"
}

# The uninstaller as a user runs it, through its pages: asked about the rates
# file, the user says yes, and it goes with its folder, as does what a killed
# rates run left there.
case_uninstall_asked_removes_the_rates_file() {
  installed_paths
  silent_install first
  mkdir -p "$(dirname "$RATES_FILE")"
  printf '[Rates]\r\n' >"$RATES_FILE"
  printf 'half' >"$(dirname "$RATES_FILE")/eurA1.tmp"
  # The window's caption ends in its page's (empty) subcaption; the box's does not.
  local title='KAMBRELIX 3.1 Uninstall ' box='KAMBRELIX 3.1 Uninstall' text _
  e2e_wine_bg "$E2E_LOGS/uninstall-asked.log" "$INSTALL_DIR/uninstall.exe" "_?=$(winepath -w "$INSTALL_DIR")"
  probe wait-window '#32770' "$title" 20000 >/dev/null || fail "the uninstaller's window does not open"
  probe post-window '#32770' "$title" 0x111 1 >/dev/null # Uninstall
  for _ in $(seq 100); do
    text=$(probe dialog-text "$box" 0 2>/dev/null)
    case $text in *"rates file"*) break ;; esac
    sleep 0.2
  done
  case $text in *'Remove your exchange rates file too?'*) ;; *) fail "not asked about the rates file: $text" ;; esac
  probe post-window '#32770' "$box" 0x111 6 >/dev/null # Yes
  for _ in $(seq 100); do
    [ -e "$(dirname "$RATES_FILE")" ] || break
    sleep 0.2
  done
  [ ! -e "$(dirname "$RATES_FILE")" ] || fail "left after Yes: $(find "$(dirname "$RATES_FILE")" | tr '\n' ' ')"
  probe post-window '#32770' "$title" 0x111 1 >/dev/null # Close
  probe wait-no-window '#32770' "$title" 10000 >/dev/null || fail "the uninstaller's window stays"
  local set_aside=()
  mapfile -t set_aside < <(run_once_files)
  log_off_and_on
  expect_nothing_left "" "${set_aside[@]}"
}
