#!/usr/bin/env bash
# Checks that each program carries an application manifest that runs it as
# the invoking user and names Windows 10 and 11 among its supported systems,
# so that Windows never redirects its writes.
#   check_manifest.sh EXE...
# The manifest is a resource stored as plain text, so it is searched as is.
set -uo pipefail
status=0
for exe in "$@"; do
  text=$(grep -ao 'requestedExecutionLevel level="[^"]*"\|supportedOS Id="[^"]*"' "$exe" |
    tr '\n' ' ')
  for want in 'requestedExecutionLevel level="asInvoker"' 'supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"'; do
    grep -qF "$want" <<<"$text" || { echo "$exe: no $want in its manifest"; status=1; }
  done
done
[ $status -eq 0 ] && echo "manifests of $* are asInvoker and name Windows 10"
exit $status
