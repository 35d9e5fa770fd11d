#!/usr/bin/env bash
# Checks a built Windows binary's export and import tables.
#   check_pe.sh FILE [--exports "A B"] [--imports-within "X.dll Y.dll"] [--imports-include "Z.dll"]
#               [--unwind-tables] [--max-size BYTES]
# --exports: the exported names, exactly this set, undecorated.
# --imports-within: every imported DLL must be one of these (case-insensitive).
# --imports-include: each of these DLLs must be imported.
# --unwind-tables: the exception directory (x64 unwind tables) is not empty.
# --max-size: the file holds at most this many bytes.
set -euo pipefail
file=$1; shift
objdump=${OBJDUMP:-i686-w64-mingw32-objdump}
dump=$("$objdump" -p "$file")
status=0

exports=$(awk '/^\[Ordinal\/Name Pointer\] Table/ {on=1; next}
                on && /^[ \t]*\[/ {print $NF; next}
                {on=0}' <<<"$dump" | sort)
imports=$(awk '/DLL Name:/{print $3}' <<<"$dump" | sort -u)

while [ $# -gt 0 ]; do
  case $1 in
    --exports)
      want=$(tr ' ' '\n' <<<"$2" | grep -v '^$' | sort)
      if [ "$exports" != "$want" ]; then
        echo "exports differ: got [${exports//$'\n'/ }], want [${want//$'\n'/ }]"; status=1
      fi
      shift 2 ;;
    --imports-within)
      allowed=$(tr ' ' '\n' <<<"$2" | tr '[:upper:]' '[:lower:]')
      for dll in $imports; do
        if ! grep -qxF "$(tr '[:upper:]' '[:lower:]' <<<"$dll")" <<<"$allowed"; then
          echo "unexpected import: $dll"; status=1
        fi
      done
      shift 2 ;;
    --imports-include)
      for dll in $2; do
        if ! grep -qixF "$dll" <<<"$imports"; then echo "missing import: $dll"; status=1; fi
      done
      shift 2 ;;
    --unwind-tables)
      size=$(awk '/Exception Directory/ {print $3; exit}' <<<"$dump")
      if [ -z "$size" ] || [ $((16#$size)) -eq 0 ]; then echo "no unwind tables"; status=1; fi
      shift ;;
    --max-size)
      bytes=$(stat -c %s "$file")
      if [ "$bytes" -gt "$2" ]; then echo "$bytes bytes, more than $2"; status=1; fi
      shift 2 ;;
    *) echo "unknown option $1"; exit 2 ;;
  esac
done
[ $status -eq 0 ] && echo "$file: exports [${exports//$'\n'/ }], imports [${imports//$'\n'/ }]"
exit $status
