#!/usr/bin/env bash
# Runs the built controller under Wine on the current display, with Notepad
# to type into. Defaults follow your system's language, as on Windows.
#
# Wine prefix: build/wineprefix (made on first use; shared with demo.sh),
# with one 800x600 virtual desktop so that the hook reaches every Wine
# program. Quit with File, Quit in the controller's window (double-click the
# flag icon in the desktop's notification area to open it); everything
# started in the prefix ends with it.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
# Where the binaries and the run's files are; other places only for trying
# the scripts out beside a build of one's own.
build=${KAMBRELIX_WIN32_BUILD:-$root/build/win32}
outdir=${KAMBRELIX_RUN_DIR:-$root/build}
E2E_PREFIX_DIR=$outdir/wineprefix
. "$here/lib.sh"

[ -n "${DISPLAY:-}" ] || e2e_die "no DISPLAY: use tests/e2e/demo.sh for a run without one"
for file in TALVOR.exe MERVINTA.dll; do
  [ -f "$build/$file" ] || e2e_die "$build/$file is missing: run scripts/build first"
done

e2e_paths "$outdir/demo" "$build/TALVOR.exe" "$build/MERVINTA.dll" ""
e2e_lock
e2e_install_binaries
e2e_wine_env
e2e_ensure_prefix

trap 'e2e_stop_wine' EXIT
trap 'e2e_stop_wine; exit 130' INT
trap 'e2e_stop_wine; exit 143' TERM

# The user's own language and decimal separator: no private locale here.
wine notepad >"$E2E_LOGS/notepad.log" 2>&1 &
echo "TALVOR.exe runs in the notification area of the Wine desktop (the flag icon)."
echo "Type an amount in Notepad and press End; File, Quit in TALVOR's window ends the run."
wine "$E2E_TALVOR" >"$E2E_LOGS/talvor.log" 2>&1
code=$?
echo "TALVOR.exe ended with code $code"
exit $code
