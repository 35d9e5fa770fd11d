# shellcheck shell=bash
# The installer's round trip, as a standard user in a Wine prefix made afresh
# for the run: a silent install for the current user, the installed converter
# converting in Notepad, a silent uninstall that quits it, and nothing of it
# left after.

# shellcheck disable=SC2034  # read by run_group.sh
E2E_STANDARD_USER=1 E2E_FRESH_PREFIX=1

SETUP_EXE=${E2E_SETUP_EXE:-$(dirname "$E2E_TALVOR_SOURCE")/kambrelix-setup.exe}

group_setup() {
  [ -f "$SETUP_EXE" ] || e2e_die "no installer at $SETUP_EXE"
  e2e_lang en_US
  e2e_set_decimal ,
}

# windows_path_of VARIABLE: where a Windows folder variable of this prefix
# points, as a Unix path.
unix_path_of() {
  local windows
  windows=$(e2e_wine cmd /c echo "%$1%" 2>/dev/null | tr -d '\r')
  winepath -u "$windows" 2>/dev/null
}

case_install_convert_uninstall() {
  local programs appdata install menu startup key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\KAMBRELIX'
  programs=$(unix_path_of LOCALAPPDATA)/Programs
  appdata=$(unix_path_of APPDATA)
  install=$programs/KAMBRELIX
  menu="$appdata/Microsoft/Windows/Start Menu/Programs/KAMBRELIX"
  startup="$appdata/Microsoft/Windows/Start Menu/Programs/Startup/KAMBRELIX.lnk"

  cp "$SETUP_EXE" "$E2E_RUN/kambrelix-setup.exe"
  timeout 120 env LOCPATH="$E2E_LOCPATH" LANG="$E2E_LANG" wine "$E2E_RUN/kambrelix-setup.exe" /S \
    >"$E2E_LOGS/setup.log" 2>&1 || fail "the silent install failed: $(tail -n5 "$E2E_LOGS/setup.log")"
  # Every file of the zip's package, and the uninstaller.
  local package file missing=() files=()
  package=$(dirname "$SETUP_EXE")/package
  mapfile -t files < <(cd "$package" && find . -type f | sed 's|^\./||' | sort)
  [ ${#files[@]} -ge 6 ] || fail "no package staged at $package"
  for file in "${files[@]}" uninstall.exe; do
    [ -f "$install/$file" ] || missing+=("$file")
  done
  for file in KAMBRELIX.lnk 'KAMBRELIX Help.lnk' 'Uninstall KAMBRELIX.lnk'; do
    [ -f "$menu/$file" ] || missing+=("Start menu: $file")
  done
  [ ${#missing[@]} -eq 0 ] || fail "not installed: ${missing[*]}"
  [ ! -e "$startup" ] || fail "the Startup shortcut is there, though off by default"
  e2e_wine reg query "$key" /v UninstallString >/dev/null 2>&1 || fail "no uninstall entry"

  # The installed converter, from where the installer put it.
  # shellcheck disable=SC2034  # read by e2e_start_talvor
  E2E_TALVOR=$install/TALVOR.exe
  e2e_start_talvor 0x23
  e2e_ready_notepad
  fresh_notepad
  type_amount 100 1 0 0
  keys End
  expect_text 15,24

  # Wine keeps a hook library loaded in every process it entered until that
  # process ends (Windows lets go of it once the hook is removed), and a
  # loaded library cannot be deleted: Notepad, this case's own, ends first.
  kill "$E2E_NOTEPAD_PID" 2>/dev/null
  probe wait-no-window Notepad "" 10000 >/dev/null || fail "Notepad does not end"

  # The uninstaller quits the converter first, which ends as File, Quit ends it.
  timeout 120 env LOCPATH="$E2E_LOCPATH" LANG="$E2E_LANG" wine "$install/uninstall.exe" /S \
    >"$E2E_LOGS/uninstall.log" 2>&1 || fail "the silent uninstall failed: $(tail -n5 "$E2E_LOGS/uninstall.log")"
  wait_exit "$E2E_TALVOR_PID"
  [ "$E2E_EXIT_CODE" = 0 ] || fail "the converter ended with code $E2E_EXIT_CODE"
  expect_no_block
  # The uninstaller goes on from a copy of itself: wait for it to finish.
  local _
  for _ in $(seq 300); do
    [ -e "$install" ] || break
    sleep 0.1
  done
  # Wine keeps a hook library loaded in every process it entered until that
  # process ends, the desktop's own among them (it gets mouse messages): the
  # uninstaller leaves such a library, and the folder, to the next restart,
  # as Windows does with a file in use. The prefix is restarted for it.
  if [ -e "$install" ]; then
    e2e_log "e2e: left until a restart: $(cd "$install" && find . -mindepth 1 | tr '\n' ' ')"
    e2e_stop_wine
    e2e_wine wineboot -r >"$E2E_LOGS/wineboot-restart.log" 2>&1 || true
  fi
  local left=()
  [ ! -e "$install" ] || left+=("$install: $(cd "$install" && find . -mindepth 1 | tr '\n' ' ')")
  [ ! -e "$menu" ] || left+=("$menu")
  [ ! -e "$startup" ] || left+=("$startup")
  e2e_wine reg query "$key" >/dev/null 2>&1 && left+=("$key")
  [ ${#left[@]} -eq 0 ] || fail "left after the uninstall: ${left[*]}"
}
