# shellcheck shell=bash
# Typed amounts in the console of `wineconsole cmd`, a control whose text the
# hook cannot read: a key that moves the caret there, or recalls a line,
# tells nothing of the characters around the new caret, so no amount starts
# until a boundary; typed at the end of the line, amounts still convert.
#
# The console's text cannot be read from outside, so each row has cmd run
# the line it typed with its output sent to a file, and reads the file: what
# the line held when Return was pressed, less the word echo.

# The file each row's line writes, on drive C: of the prefix.
CONSOLE_OUTPUT=kbx-console.txt

group_setup() {
  e2e_comma_controller
  e2e_wine_bg "$E2E_LOGS/console.log" wineconsole cmd
  probe wait-window WineConsoleClass "" 20000 >/dev/null || e2e_die "the console did not appear"
  activate_console || e2e_die "cannot activate the console"
  e2e_numlock_on
}

before_each() {
  dismiss_dialogs
  given_defaults
  # With nothing captured, End would convert a number on the clipboard.
  probe clipboard-clear >/dev/null
  activate_console || fail "cannot activate the console"
}

activate_console() {
  e2e_focus_desktop
  probe activate WineConsoleClass "" 10000 >/dev/null
}

# console_row KEYS EXPECTED: KEYS (keysyms) typed on an empty command line,
# then " >FILE" and Return at its end; the line echoed what EXPECTED says.
# A row leaves the line empty again: Return ends it, whatever it held
# (Escape does not clear a line in Wine's console, it types ^[).
console_row() {
  local typed expected=$2 file got _
  read -r -a typed <<<"$1"
  file=$E2E_PREFIX/drive_c/$CONSOLE_OUTPUT
  rm -f "$file"
  # shellcheck disable=SC2046  # the file's name as keysyms, one a character
  keys "${typed[@]}" space greater $(console_keysyms "C:\\$CONSOLE_OUTPUT") Return
  for _ in $(seq 100); do
    [ -s "$file" ] && break
    sleep 0.1
  done
  # A line converted in its middle has the redirection typed there too.
  [ -s "$file" ] || fail "cmd wrote no $CONSOLE_OUTPUT after: $1 (the caret was not at the end of the line?)"
  got=$(tr -d '\r\n' <"$file")
  # echo keeps the space before the redirection.
  got=${got% }
  [ "$got" = "$expected" ] || fail "after $1 the line echoed '$got', expected '$expected'"
}

# console_keysyms TEXT: the keysyms that type TEXT (letters, digits, : \ .).
console_keysyms() {
  local text=$1 i c
  for ((i = 0; i < ${#text}; i++)); do
    c=${text:i:1}
    case $c in
      :) printf 'colon ' ;;
      \\) printf 'backslash ' ;;
      .) printf 'period ' ;;
      -) printf 'minus ' ;;
      *) printf '%s ' "$c" ;;
    esac
  done
}

# Each row: the keys typed | what the line then echoes. A caret moved by
# the keyboard, or a line recalled, leaves the digits typed next out of any
# amount: End only moves the caret, and the number stays whole.
UNCONVERTED_ROWS=(
  "e c h o space 1 2 Left 3 End|132"                           # a digit typed inside the number
  "e c h o space 4 0 Left Right 0 End|400"                     # back at the end, which the hook cannot see
  "e c h o space 2 5 Return Up 0 End|250"                      # a recalled line that ends in digits
  "e c h o space 9 9 9 Insert Left Left Left 1 2 End|129"      # overwriting the number's first digits
)

case_keyboard_moves_lose_the_capture() {
  each_row "rows failed" console_row -- "${UNCONVERTED_ROWS[@]}"
}

# Amounts typed where they begin after a boundary convert in the console:
# End takes the whole amount, also when a space follows a keyboard move.
CONVERTED_ROWS=(
  "e c h o space 1 0 0 End|15,24"
  "e c h o space 4 0 Left Right space 1 0 0 End|40 15,24"
  "e c h o space 2 5 Return Up space 1 0 0 End|25 15,24"
)

case_amounts_after_a_boundary_convert() {
  each_row "rows failed" console_row -- "${CONVERTED_ROWS[@]}"
}
