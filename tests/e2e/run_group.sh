#!/usr/bin/env bash
# Runs one group of end-to-end cases in its own X server and Wine session:
#   run_group.sh --work DIR --talvor TALVOR.exe --hook MERVINTA.dll \
#                --probe kbx_probe.exe [--eurorate FILE] [--beside FILE]... \
#                [--win64 [--notepad 64|32]] GROUP [CASE...]
# GROUP is a file of groups/ (or "prepare", which only makes the prefix and
# the locales). --eurorate names the native rates tool that a case of
# user_rate runs. --beside puts one more file beside the controller (its 64-bit
# helper and library); --win64 runs in a 64-bit prefix, where --notepad says
# which Notepad the cases type into. Each case runs in a subshell; a failing case is reported and
# the next one runs. Exit code 0 when every case passed.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
. "$here/checks.sh"

all_arguments=("$@")
work='' talvor='' hook='' probe_exe=''
E2E_EXTRA_BINARIES=()
while [ $# -gt 0 ]; do
  case $1 in
    --work) work=$2; shift 2 ;;
    --talvor) talvor=$2; shift 2 ;;
    --hook) hook=$2; shift 2 ;;
    --probe) probe_exe=$2; shift 2 ;;
    --eurorate)
      # shellcheck disable=SC2034  # read by user_rate
      E2E_EURORATE=$2; shift 2 ;;
    --beside) E2E_EXTRA_BINARIES+=("$2"); shift 2 ;;
    --win64) E2E_WINEARCH=win64; shift ;;
    --notepad) E2E_NOTEPAD_BITS=$2; shift 2 ;;
    *) break ;;
  esac
done
[ $# -ge 1 ] && [ -n "$work" ] && [ -n "$talvor" ] && [ -n "$hook" ] && [ -n "$probe_exe" ] ||
  e2e_die "usage: run_group.sh --work DIR --talvor EXE --hook DLL --probe EXE GROUP [CASE...]"
group=$1
shift

e2e_paths "$work" "$talvor" "$hook" "$probe_exe"
E2E_LOGS=$E2E_LOGS/$group${E2E_NOTEPAD_BITS:+-notepad$E2E_NOTEPAD_BITS}
mkdir -p "$E2E_LOGS"
e2e_lock
e2e_install_binaries

now_ms() { echo $(($(date +%s%N) / 1000000)); }
elapsed() {
  local ms=$(($(now_ms) - $1))
  printf '%d.%d' $((ms / 1000)) $((ms % 1000 / 100))
}
started=$(now_ms)

if [ "$group" = prepare ]; then
  e2e_session
  # One program run, so the first case of the first group does not pay for
  # the prefix's first start.
  probe wait-no-block 0 >/dev/null 2>&1 || true
  echo "prefix and locales ready in $(elapsed "$started") s"
  exit 0
fi

[ -f "$here/groups/$group.sh" ] || e2e_die "no group $group"
# shellcheck source=/dev/null
. "$here/groups/$group.sh"
# A group that runs as a standard user (see lib.sh); as root this hands the
# run over to the test user and does not return.
if [ "${E2E_STANDARD_USER:-0}" = 1 ] && [ "${E2E_STANDARD_USER_ACTIVE:-0}" != 1 ]; then
  e2e_standard_user "$here/run_group.sh" "${all_arguments[@]:0:${#all_arguments[@]}-$#-1}" -- "$group" "$@"
fi

# The group's cases: those named on the command line, or every case_*
# function in the order the group file lists them.
if [ $# -gt 0 ]; then
  cases=("$@")
else
  mapfile -t cases < <(grep -oE '^case_[A-Za-z0-9_]+' "$here/groups/$group.sh")
fi
[ ${#cases[@]} -gt 0 ] || e2e_die "group $group has no cases"

e2e_session
group_setup || e2e_die "the set-up of group $group failed"
echo "group $group: set up in $(elapsed "$started") s"

failed=()
for name in "${cases[@]}"; do
  declare -F "$name" >/dev/null || e2e_die "no case $name in group $group"
  case_started=$(now_ms)
  (
    if declare -F before_each >/dev/null; then before_each; fi
    "$name"
  )
  status=$?
  if [ $status -eq 0 ]; then
    echo "ok   $name ($(elapsed "$case_started") s)"
  else
    failed+=("$name")
    echo "FAIL $name ($(elapsed "$case_started") s)"
    # What the desktop looked like, for the one who reads the failure.
    e2e_screenshot "$E2E_LOGS/$name.png" && echo "     screenshot: $E2E_LOGS/$name.png"
    probe foreground 2>/dev/null | sed 's/^/     /'
    probe notepad-text 2>/dev/null | sed 's/^/     notepad: /'
  fi
done

echo "group $group: ${#cases[@]} cases, ${#failed[@]} failed, $(elapsed "$started") s"
[ ${#failed[@]} -eq 0 ] || { echo "failed: ${failed[*]}"; exit 1; }
