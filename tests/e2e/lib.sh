# shellcheck shell=bash
# Shared machinery of the end-to-end suite, the demo and run_controller.sh:
# a private X server, a Wine prefix (32-bit, or 64-bit with E2E_WINEARCH=win64)
# with one shared virtual desktop,
# the controller and Notepad inside it, real keys through xdotool, and
# kbx_probe.exe to read what the desktop holds. Sourced, never run.
#
# Every wait polls for the expected state with a timeout; the few fixed
# delays are xdotool's gap between keys.

# shellcheck disable=SC2034  # read by the groups
E2E_SOURCE_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# Locales the start-up cases run under, compiled into a private directory so
# nothing system-wide is needed (LOCPATH).
[ -n "${E2E_LOCALES+set}" ] || E2E_LOCALES=(de_DE fr_BE en_US es_ES nl_BE bg_BG hr_HR)
# Bumped when the prefix set-up below changes, so old prefixes are rebuilt.
E2E_PREFIX_VERSION=1

e2e_log() { printf '%s\n' "$*" >&2; }
e2e_die() {
  e2e_log "e2e: $*"
  exit 1
}

# --- paths ------------------------------------------------------------------

# e2e_paths WORK TALVOR HOOK PROBE: where everything lives for this run.
# The binaries are copied side by side into WORK/bin, so the controller finds
# its library whatever the build's layout, and the ones tested are exactly
# the ones given.
e2e_paths() {
  # Absolute, since Wine takes only an absolute WINEPREFIX.
  mkdir -p "$1"
  E2E_WORK=$(cd "$1" && pwd)
  E2E_TALVOR_SOURCE=$2
  E2E_HOOK_SOURCE=$3
  E2E_PROBE_SOURCE=$4
  # The demo and run_controller.sh keep their prefix elsewhere.
  E2E_PREFIX=${E2E_PREFIX_DIR:-$E2E_WORK/prefix}
  E2E_LOCPATH=$E2E_WORK/locale
  E2E_BIN=$E2E_WORK/bin
  E2E_RUN=$E2E_WORK/run
  E2E_LOGS=$E2E_WORK/logs
  mkdir -p "$E2E_WORK" "$E2E_RUN" "$E2E_LOGS"
}

# Every identifier of controller/command_ids.h, the header the menu, the
# dialog and the controller's code are built from, as a shell variable of the
# same name: the cases spell commands and controls as the code does.
e2e_load_ids() {
  local name value
  while read -r name value; do
    printf -v "$name" '%s' "$value"
  done < <(sed -n 's/^#define \([A-Z][A-Z0-9_]*\) \([0-9][0-9]*\)$/\1 \2/p' "$E2E_SOURCE_DIR/../../controller/command_ids.h")
  [ -n "${IDM_QUIT-}" ] || e2e_die "no identifiers read from controller/command_ids.h"
}
e2e_load_ids

# E2E_EXTRA_BINARIES: more files to put beside the controller (its 64-bit
# helper and library).
e2e_install_binaries() {
  mkdir -p "$E2E_BIN"
  local file
  for file in "$E2E_TALVOR_SOURCE" "$E2E_HOOK_SOURCE" "$E2E_PROBE_SOURCE" ${E2E_EXTRA_BINARIES[@]+"${E2E_EXTRA_BINARIES[@]}"}; do
    [ -n "$file" ] || continue
    [ -f "$file" ] || e2e_die "missing binary $file"
    cp -f "$file" "$E2E_BIN/"
  done
  E2E_TALVOR=$E2E_BIN/$(basename "$E2E_TALVOR_SOURCE")
  E2E_PROBE=$E2E_BIN/$(basename "$E2E_PROBE_SOURCE")
}

# --- one lock per work directory ----------------------------------------------

# Cases of one work directory share its prefix: never two runs at once.
e2e_lock() {
  exec {E2E_LOCK_FD}>"$E2E_WORK/.lock"
  flock -w 900 "$E2E_LOCK_FD" || e2e_die "another run holds $E2E_WORK/.lock"
}

# --- X server -----------------------------------------------------------------

# Ends an Xvfb that a killed earlier run of this work directory left behind.
e2e_reap_stale_xvfb() {
  local pidfile=$E2E_RUN/xvfb.pid pid
  [ -f "$pidfile" ] || return 0
  pid=$(cat "$pidfile")
  if [ -n "$pid" ] && [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = Xvfb ]; then
    kill "$pid" 2>/dev/null || true
  fi
  rm -f "$pidfile"
}

e2e_start_xvfb() {
  e2e_reap_stale_xvfb
  local displayfile=$E2E_RUN/display
  : >"$displayfile"
  # -displayfd: the server takes the first free display and writes its number.
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset \
    3>"$displayfile" >"$E2E_LOGS/xvfb.log" 2>&1 &
  E2E_XVFB_PID=$!
  echo "$E2E_XVFB_PID" >"$E2E_RUN/xvfb.pid"
  local _
  for _ in $(seq 100); do
    [ -s "$displayfile" ] && break
    kill -0 "$E2E_XVFB_PID" 2>/dev/null || e2e_die "Xvfb did not start: $(cat "$E2E_LOGS/xvfb.log")"
    sleep 0.1
  done
  [ -s "$displayfile" ] || e2e_die "Xvfb gave no display number"
  DISPLAY=:$(head -n1 "$displayfile")
  export DISPLAY
}

# --- Wine -----------------------------------------------------------------------

e2e_wine_env() {
  export WINEPREFIX=$E2E_PREFIX WINEARCH=${E2E_WINEARCH:-win32} WINEDEBUG=${E2E_WINEDEBUG:--all}
  # No prompts for the .NET and HTML runtimes: nothing here needs them. No
  # Unix menu entries for the shortcuts programs make (Wine's alone, and
  # recorded in the user's registry).
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
}

# e2e_lang NAME: the system language of the Wine processes started next,
# from the private locales (NAME like de_DE).
e2e_lang() {
  E2E_LANG=$1.UTF-8
}

# Runs a Wine program in the foreground under the chosen language.
e2e_wine() {
  LOCPATH=$E2E_LOCPATH LANG=${E2E_LANG:-en_US.UTF-8} LC_ALL='' wine "$@"
}

# Starts a Wine program in the background; its pid goes to E2E_LAST_PID and
# into RUN/pids, so that clean-up can end it by id.
e2e_wine_bg() {
  local log=$1
  shift
  LOCPATH=$E2E_LOCPATH LANG=${E2E_LANG:-en_US.UTF-8} LC_ALL='' wine "$@" >"$log" 2>&1 &
  E2E_LAST_PID=$!
  echo "$E2E_LAST_PID" >>"$E2E_RUN/pids"
}

e2e_stop_wine() {
  [ -n "${WINEPREFIX:-}" ] || return 0
  wineserver -k 2>/dev/null || true
  timeout 15 wineserver -w 2>/dev/null || true
}

e2e_ensure_locales() {
  mkdir -p "$E2E_LOCPATH"
  local name
  for name in "${E2E_LOCALES[@]}"; do
    [ -f "$E2E_LOCPATH/$name.UTF-8/LC_CTYPE" ] && continue
    localedef -i "$name" -f UTF-8 "$E2E_LOCPATH/$name.UTF-8" >"$E2E_LOGS/localedef-$name.log" 2>&1 || true
    [ -f "$E2E_LOCPATH/$name.UTF-8/LC_CTYPE" ] ||
      e2e_die "cannot compile the locale $name (needs the locales package): $(tail -n3 "$E2E_LOGS/localedef-$name.log")"
  done
}

# e2e_remove_prefix DIR: a prefix gone, its Windows folder too when an earlier
# run as a standard user made it read-only.
e2e_remove_prefix() {
  local folder
  while read -r folder; do
    chmod -R u+w "$folder" 2>/dev/null || true
  done < <(e2e_machine_folders "$1")
  rm -rf "$1"
}

# The prefix is made once per work directory and reused; the stamp records
# the Wine version and the set-up it got, so a change of either rebuilds it.
e2e_prefix_current() {
  [ -f "$1/.e2e-stamp" ] && [ "$(cat "$1/.e2e-stamp")" = "wine=$(wine --version) setup=$E2E_PREFIX_VERSION" ]
}

e2e_ensure_prefix() {
  e2e_prefix_current "$E2E_PREFIX" && return 0
  e2e_log "e2e: creating the Wine prefix $E2E_PREFIX (once, about half a minute)"
  e2e_remove_prefix "$E2E_PREFIX"
  wineboot -i >"$E2E_LOGS/wineboot.log" 2>&1 || e2e_die "wineboot failed: $(tail -n5 "$E2E_LOGS/wineboot.log")"
  # One shared virtual desktop, so the hook reaches every program's window.
  wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1 &&
    wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 800x600 /f >/dev/null 2>&1 &&
    # A crashing program ends instead of waiting behind a dialog nobody answers.
    wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1 ||
    e2e_die "cannot write the prefix's registry"
  # The registry reaches the disk when the server ends.
  timeout 60 wineserver -w || true
  echo "wine=$(wine --version) setup=$E2E_PREFIX_VERSION" >"$E2E_PREFIX/.e2e-stamp"
}

# e2e_set_decimal VALUE|--delete: the decimal separator the next program
# reads, written under the language it will run under (Wine rewrites the key
# from the locale's data when the language changes).
e2e_set_decimal() {
  local key='HKCU\Control Panel\International'
  case $1 in
    --delete) e2e_wine reg delete "$key" /v sDecimal /f >/dev/null 2>&1 || true ;;
    *) e2e_wine reg add "$key" /v sDecimal /d "$1" /f >/dev/null 2>&1 || e2e_die "cannot set sDecimal" ;;
  esac
}

# --- as a standard user -------------------------------------------------------------
#
# Wine lets a program write anywhere in its prefix; Windows does not let a
# standard user write its Windows folder or the Program Files folders. A
# group runs as such a user when its file says, at its top:
#
#     E2E_STANDARD_USER=1
#
# Started as root (as CI runs the suite), run_group.sh then runs the whole
# group again as the Unix user kbx-e2e (E2E_TEST_USER; made when missing: no
# password, no shell), in WORK/standard-user with a prefix of its own that
# the user makes and whose C:\windows and Program Files root then takes over,
# read-only to the user: a write there fails with "Access denied", as on
# Windows. Started as another user, the group runs as that user with a prefix
# in the same place, those folders made read-only (chmod a-w). Wine's
# machine-wide registry stays writable: a case that must not write it checks
# the keys itself. A group that also sets
#
#     E2E_FRESH_PREFIX=1
#
# gets that prefix made afresh for every run (the installer's round trips).
# Nothing else changes for the group: group_setup, the cases, probe, keys and
# e2e_wine run as usual, all as that user; E2E_STANDARD_USER_ACTIVE=1 tells
# them so. The checkout needs to be readable by that user, not writable: the
# binaries are copied into the work folder as for any group.

E2E_TEST_USER=${E2E_TEST_USER:-kbx-e2e}

# Made once per machine, under a lock: other checkouts may run at the same time.
e2e_ensure_test_user() {
  id -u "$E2E_TEST_USER" >/dev/null 2>&1 && return 0
  (
    flock -w 60 9
    id -u "$E2E_TEST_USER" >/dev/null 2>&1 ||
      useradd --system --user-group --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin \
        "$E2E_TEST_USER"
  ) 9>/tmp/kbx-e2e-useradd.lock || e2e_die "cannot make the test user $E2E_TEST_USER"
}

# e2e_standard_user RUNNER OPTION... -- GROUP [CASE...]: called by
# run_group.sh for a group that sets E2E_STANDARD_USER=1, with its own
# command line. As root it never returns: the group runs as the test user, in
# place of this process. Otherwise it points this run at the standard user's
# prefix and returns.
e2e_standard_user() {
  local runner=$1 options=()
  shift
  while [ "$1" != -- ]; do
    options+=("$1")
    shift
  done
  shift
  local work=$E2E_WORK/standard-user prefix=$E2E_WORK/standard-user/prefix
  [ "${E2E_FRESH_PREFIX:-0}" = 1 ] && prefix=$prefix-$1
  mkdir -p "$work"
  if [ "${E2E_FRESH_PREFIX:-0}" = 1 ] || ! e2e_prefix_current "$prefix"; then e2e_remove_prefix "$prefix"; fi
  E2E_STANDARD_USER_ACTIVE=1
  if [ "$(id -u)" != 0 ]; then
    E2E_PREFIX=$prefix
    return 0
  fi
  e2e_ensure_test_user
  mkdir -p "$work/home"
  chown "$E2E_TEST_USER:" "$work" "$work/home"
  local as_user=(setpriv --reuid="$E2E_TEST_USER" --regid="$E2E_TEST_USER" --clear-groups --
    env -u XDG_RUNTIME_DIR HOME="$work/home" USER="$E2E_TEST_USER" LOGNAME="$E2E_TEST_USER"
    E2E_STANDARD_USER_ACTIVE=1 E2E_PREFIX_DIR="$prefix")
  # A checkout in a private folder (mktemp -d makes one) is out of the test
  # user's reach: each folder above what the run needs that the user cannot
  # pass gets the right to pass it (o+x), not to list it.
  local path
  for path in "$runner" "$work" "${options[@]}"; do
    [ -e "$path" ] || continue
    path=$(dirname "$(readlink -f "$path")")
    while [ "$path" != / ]; do
      if ! "${as_user[@]}" test -x "$path"; then
        chmod o+x "$path" || e2e_die "cannot let the test user $E2E_TEST_USER through $path"
        e2e_log "e2e: $path: the test user $E2E_TEST_USER may pass it now"
      fi
      path=$(dirname "$path")
    done
  done
  "${as_user[@]}" test -r "$runner" ||
    e2e_die "the test user $E2E_TEST_USER cannot read $runner: the checkout must be readable by other users"
  # The user makes its prefix (and its locales); then root takes the Windows folder.
  "${as_user[@]}" bash "$runner" "${options[@]}" --work "$work" prepare ||
    e2e_die "the prefix of the test user $E2E_TEST_USER could not be made"
  local folder
  while read -r folder; do
    chown -R root:root "$folder" && chmod -R go-w "$folder" || e2e_die "cannot give $folder to root"
  done < <(e2e_machine_folders "$prefix")
  exec "${as_user[@]}" bash "$runner" "${options[@]}" --work "$work" "$@"
}

# The folders of a prefix that a standard user cannot write on Windows.
e2e_machine_folders() {
  local folder
  for folder in windows 'Program Files' 'Program Files (x86)'; do
    [ ! -d "$1/drive_c/$folder" ] || printf '%s\n' "$1/drive_c/$folder"
  done
}

# In a standard user's run, after the prefix is ready: those folders are
# read-only to the user, and Wine says so, or the run stops.
e2e_protect_windows() {
  local folder
  while read -r folder; do
    if [ -O "$folder" ]; then chmod -R a-w "$folder"; fi
    [ ! -w "$folder" ] || e2e_die "$folder is writable by $(id -un): not a standard user's Windows"
  done < <(e2e_machine_folders "$WINEPREFIX")
  # cmd's code says nothing of a failed redirection: the files do, and the
  # one written beside proves that the command ran.
  local control=$WINEPREFIX/drive_c/kbx-e2e-write.txt
  rm -f "$control"
  e2e_wine cmd /c 'echo x>C:\windows\kbx-e2e-write.txt & echo x>C:\kbx-e2e-write.txt' >/dev/null 2>&1
  [ -e "$control" ] || e2e_die "cmd did not run in $WINEPREFIX"
  rm -f "$control"
  [ ! -e "$WINEPREFIX/drive_c/windows/kbx-e2e-write.txt" ] || e2e_die "Wine writes C:\\windows as $(id -un)"
}

# --- session ----------------------------------------------------------------------

E2E_CLEANED=0
e2e_cleanup() {
  [ "$E2E_CLEANED" = 1 ] && return 0
  E2E_CLEANED=1
  e2e_stop_wine
  local pid
  if [ -f "$E2E_RUN/pids" ]; then
    while read -r pid; do
      kill "$pid" 2>/dev/null || true
    done <"$E2E_RUN/pids"
    rm -f "$E2E_RUN/pids"
  fi
  if [ -n "${E2E_XVFB_PID:-}" ]; then
    kill "$E2E_XVFB_PID" 2>/dev/null || true
    wait "$E2E_XVFB_PID" 2>/dev/null || true
    rm -f "$E2E_RUN/xvfb.pid"
  fi
}

e2e_trap() {
  trap e2e_cleanup EXIT
  trap 'e2e_cleanup; exit 130' INT
  trap 'e2e_cleanup; exit 143' TERM
  trap 'e2e_cleanup; exit 129' HUP
}

# e2e_session: X server, Wine environment and a prefix that is ready.
e2e_session() {
  e2e_trap
  : >"$E2E_RUN/pids"
  e2e_start_xvfb
  e2e_wine_env
  # A server left by a killed earlier run would keep its old X display.
  e2e_stop_wine
  e2e_ensure_locales
  e2e_ensure_prefix
  [ "${E2E_STANDARD_USER_ACTIVE:-0}" != 1 ] || e2e_protect_windows
  # Keep the server up between programs, so each start does not pay for it.
  wineserver -p >/dev/null 2>&1 || true
}

# --- the probe ----------------------------------------------------------------------

probe() { e2e_wine "$E2E_PROBE" "$@"; }

# --- the controller and Notepad ---------------------------------------------------

# e2e_start_talvor: starts the controller and waits until its start-up has
# finished, that is until its window exists and its block holds the
# language-dependent settings (the posted commands run last).
e2e_start_talvor() {
  e2e_wine_bg "$E2E_LOGS/talvor.log" "$E2E_TALVOR"
  # shellcheck disable=SC2034  # read by the checks and the groups
  E2E_TALVOR_PID=$E2E_LAST_PID
  probe wait-window KAMBRELIX "" 20000 >/dev/null || e2e_die "the controller's window did not appear"
  probe wait-block EuroKey="${1:-0x23}" 20000 >/dev/null || e2e_die "the controller's block was not filled"
}

# E2E_NOTEPAD_BITS=64 starts the 64-bit Notepad of a 64-bit prefix (plain
# "wine notepad" starts the 32-bit one there). start /wait keeps the Unix
# process in E2E_NOTEPAD_PID alive for as long as Notepad runs.
e2e_start_notepad() {
  if [ "${E2E_NOTEPAD_BITS:-32}" = 64 ]; then
    e2e_wine_bg "$E2E_LOGS/notepad.log" start /wait 'C:\windows\sysnative\notepad.exe'
  else
    e2e_wine_bg "$E2E_LOGS/notepad.log" notepad
  fi
  # shellcheck disable=SC2034  # read by the groups
  E2E_NOTEPAD_PID=$E2E_LAST_PID
  probe wait-window Notepad "" 20000 >/dev/null || e2e_die "Notepad did not appear"
  [ -z "${E2E_NOTEPAD_BITS:-}" ] || e2e_notepads_are "$E2E_NOTEPAD_BITS" ||
    e2e_die "a Notepad of another width runs: $(probe process-info Notepad | tr '\n' ' ')"
}

# e2e_notepads_are 64|32: every running Notepad is of that width, as its
# process and its image say: a 64-bit one is no WoW64 process and runs from
# system32, a 32-bit one on a 64-bit system runs under WoW64 from syswow64.
e2e_notepads_are() {
  local info line want_wow64 want_folder
  case $1 in
    64) want_wow64=0 want_folder=system32 ;;
    32) want_wow64=1 want_folder=syswow64 ;;
  esac
  info=$(probe process-info Notepad) || return 1
  while read -r line; do
    case ${line,,} in
      *" wow64=$want_wow64 image=c:\\windows\\$want_folder\\notepad.exe") ;;
      *) return 1 ;;
    esac
  done <<<"$info"
}

# X focus can sit on any window of the desktop: put it on the desktop's own
# window, then let Wine activate the target.
e2e_focus_desktop() {
  local wid
  wid=$(xdotool search --name ' - Wine desktop$' 2>/dev/null | head -n1)
  if [ -n "$wid" ]; then xdotool windowfocus --sync "$wid" 2>/dev/null || true; fi
}

e2e_activate_notepad() {
  e2e_focus_desktop
  probe activate Notepad "" 10000 >/dev/null
}

# e2e_numlock on|off: Num Lock so in the X server and in Wine: Wine takes
# the X state over at a real key, so press one and read the state back.
e2e_numlock() {
  local want=0 state
  [ "$1" = on ] && want=1
  for _ in 1 2 3; do
    xdotool key shift
    state=$(probe keystate 0x90)
    case $state in "toggled=$want"*) return 0 ;; esac
    xdotool key Num_Lock
  done
  e2e_die "Num Lock is not $1 ($state)"
}

# Keypad digits type digits only with Num Lock on.
e2e_numlock_on() { e2e_numlock on; }

# Notepad started and active, ready for typed amounts.
e2e_ready_notepad() {
  e2e_start_notepad
  e2e_activate_notepad || e2e_die "cannot activate Notepad"
  e2e_numlock_on
}

# The controller most groups run: an English system whose decimal separator
# is the comma, End as the euro key.
e2e_start_english_controller() {
  e2e_lang en_US
  e2e_set_decimal ,
  e2e_start_talvor 0x23
}

# The set-up of the groups that type results with the comma key: the English
# controller, the comma seen as the decimal key, a Notepad ready for keys.
e2e_comma_controller_and_notepad() {
  e2e_comma_controller
  e2e_ready_notepad
}

e2e_comma_controller() {
  e2e_start_english_controller
  probe wait-block DecimalKey=0xBC >/dev/null || e2e_die "the comma is not the decimal key"
}

# keys KEYSYM...: real key presses, through the X server, into the window
# that has Wine's focus.
keys() { xdotool key --delay 30 "$@"; }

# This user's rates file, %APPDATA%\KAMBRELIX\eurorate.ini, as a path of
# this machine, and the Windows directory's one beside it.
e2e_rates_files() {
  local appdata
  appdata=$(e2e_wine cmd /c 'echo %APPDATA%' 2>/dev/null | tr -d '\r')
  case $appdata in [A-Za-z]:\\*) ;; *) e2e_die "no APPDATA in the prefix: '$appdata'" ;; esac
  # shellcheck disable=SC2034  # read by the groups
  E2E_USER_RATES_WINDOWS_PATH=$appdata\\KAMBRELIX\\eurorate.ini
  E2E_USER_RATES_FILE=$(winepath -u "$appdata\\KAMBRELIX\\eurorate.ini" 2>/dev/null)
  [ -n "$E2E_USER_RATES_FILE" ] || e2e_die "cannot map $appdata to a path"
  # shellcheck disable=SC2034  # read by the groups
  E2E_WINDOWS_RATES_FILE=$E2E_PREFIX/drive_c/windows/eurorate.ini
}

# --- the desktop as a picture ----------------------------------------------------

# e2e_screenshot FILE.png: the Wine desktop (800x600 from the top left).
e2e_screenshot() {
  import -display "$DISPLAY" -window root -crop 800x600+0+0 +repage "$1" 2>/dev/null
}
