#!/usr/bin/env bash
# Checks that a zip package holds the named files.
#   check_package.sh ZIP FILE...
# The listing comes from CMake's own archive tool (CMAKE, default cmake).
set -euo pipefail
zip=$1; shift
listing=$("${CMAKE:-cmake}" -E tar tf "$zip")
status=0
for file in "$@"; do
  grep -qxF "$file" <<<"$listing" || { echo "$zip lacks $file"; status=1; }
done
[ $status -eq 0 ] && echo "$zip holds $*"
exit $status
