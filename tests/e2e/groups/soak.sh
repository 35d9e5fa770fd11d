# shellcheck shell=bash
# The soak: 1000 conversions over all twenty pairs, each pair's amounts typed
# as one stream of keys with no gap (every key after a euro key is typed
# ahead of the result), the pair switched by posted commands, every result
# checked against an exact reference. Not part of the ordinary suite: run it
# with `ctest -L soak` in build/win32.
#
# SOAK_CONVERSIONS (default 1000) and SOAK_SEED (default 1) change the run.
# The counts go to stdout and to <work>/logs/soak/counts.txt.

group_setup() { e2e_comma_controller_and_notepad; }

before_each() {
  dismiss_dialogs
  given_defaults
}

# Every pair, into euro and out of it.
SOAK_PAIRS=(
  "$IDM_FRANC_TO_EURO" "$IDM_EURO_TO_FRANC"
  "$IDM_MARK_TO_EURO" "$IDM_EURO_TO_MARK"
  "$IDM_GUILDER_TO_EURO" "$IDM_EURO_TO_GUILDER"
  "$IDM_FINNISH_MARK_TO_EURO" "$IDM_EURO_TO_FINNISH_MARK"
  "$IDM_SCHILLING_TO_EURO" "$IDM_EURO_TO_SCHILLING"
  "$IDM_PUNT_TO_EURO" "$IDM_EURO_TO_PUNT"
  "$IDM_BELGIAN_FRANC_TO_EURO" "$IDM_EURO_TO_BELGIAN_FRANC"
  "$IDM_LIRA_TO_EURO" "$IDM_EURO_TO_LIRA"
  "$IDM_PESETA_TO_EURO" "$IDM_EURO_TO_PESETA"
  "$IDM_ESCUDO_TO_EURO" "$IDM_EURO_TO_ESCUDO"
)

# Keypad digits as the keysyms that type them under Num Lock.
SOAK_KEYPAD=(KP_Insert KP_End KP_Down KP_Next KP_Left KP_Begin KP_Right KP_Home KP_Up KP_Prior)

# soak_amount: sets SOAK_KEYS (the keysyms of one amount, a mix of main-row
# and keypad digits, maybe a decimal key and one or two cents digits) and
# SOAK_HUNDREDTHS (the amount it stands for). Up to six integer digits.
soak_amount() {
  local length=$((RANDOM % 6 + 1)) i digit whole=0 cents=0 decimals
  SOAK_KEYS=()
  for ((i = 0; i < length; i++)); do
    digit=$((RANDOM % 10))
    ((i == 0 && digit == 0)) && digit=1
    whole=$((whole * 10 + digit))
    soak_digit_key "$digit"
  done
  decimals=$((RANDOM % 3))
  if ((decimals > 0)); then
    if ((RANDOM % 2)); then SOAK_KEYS+=(comma); else SOAK_KEYS+=(period); fi
    digit=$((RANDOM % 10))
    cents=$((digit * 10))
    soak_digit_key "$digit"
    if ((decimals == 2)); then
      digit=$((RANDOM % 10))
      cents=$((cents + digit))
      soak_digit_key "$digit"
    fi
  fi
  SOAK_HUNDREDTHS=$((whole * 100 + cents))
}

soak_digit_key() {
  if ((RANDOM % 4 == 0)); then SOAK_KEYS+=("${SOAK_KEYPAD[$1]}"); else SOAK_KEYS+=("$1"); fi
}

# soak_reference COMMAND HUNDREDTHS: the result as Notepad shows it, from the
# rate's own definition: Rate / 10^d national units per euro, rounded half up
# to the cent (to the unit for the four currencies without cents).
soak_reference() {
  local code scale rate power a=$2 q
  read -r code scale rate <<<"${E2E_CONVERSION[$1]}"
  if ((code < 10)); then
    power=$((scale * 100))                       # 10^d
    q=$(((2 * a * power + rate) / (2 * rate)))   # euro cents
  elif ((code < 16)); then
    power=$((scale / 100))
    q=$(((2 * a * rate + power) / (2 * power)))  # national cents
  else
    power=$((scale / 100))
    printf '%d' $(((2 * a * rate + 100 * power) / (200 * power)))
    return
  fi
  printf '%d,%02d' $((q / 100)) $((q % 100))
}

# soak_count EXPECTED GOT: adds the difference of two lists of results, one
# per line, to the counts: results in place and equal are exact, missing
# ones lost, added ones extra, and ones in the place of another wrong.
soak_count() {
  local counts
  counts=$(diff <(printf '%s\n' "$1") <(printf '%s\n' "$2") | awk '
    /^[0-9]/ {
      split($0, sides, /[acd]/)
      n = split(sides[1], l, ","); left = (n == 2) ? l[2] - l[1] + 1 : 1
      n = split(sides[2], r, ","); right = (n == 2) ? r[2] - r[1] + 1 : 1
      if ($0 ~ /a/) extra += right
      else if ($0 ~ /d/) lost += left
      else { w = (left < right) ? left : right; wrong += w; lost += left - w; extra += right - w }
    }
    END { printf "%d %d %d\n", lost, extra, wrong }')
  local lost extra wrong expected_count
  read -r lost extra wrong <<<"$counts"
  expected_count=$(printf '%s\n' "$1" | grep -c .)
  SOAK_LOST=$((SOAK_LOST + lost))
  SOAK_EXTRA=$((SOAK_EXTRA + extra))
  SOAK_WRONG=$((SOAK_WRONG + wrong))
  SOAK_EXACT=$((SOAK_EXACT + expected_count - lost - wrong))
}

case_soak() {
  local total=${SOAK_CONVERSIONS:-1000} pairs=${#SOAK_PAIRS[@]} done_count=0 index command batch
  local keys expected got i
  RANDOM=${SOAK_SEED:-1}
  SOAK_EXACT=0 SOAK_LOST=0 SOAK_EXTRA=0 SOAK_WRONG=0
  local started=$SECONDS
  for ((index = 0; index < pairs; index++)); do
    command=${SOAK_PAIRS[$index]}
    # The conversions spread evenly over the pairs.
    batch=$(((total * (index + 1)) / pairs - done_count))
    ((batch > 0)) || continue
    given_conversion "$command"
    fresh_notepad
    keys=() expected=''
    for ((i = 0; i < batch; i++)); do
      soak_amount
      keys+=("${SOAK_KEYS[@]}" End space)
      expected+="$(soak_reference "$command" "$SOAK_HUNDREDTHS") "
    done
    xdotool key --delay 0 "${keys[@]}"
    if ! got=$(probe wait-notepad-text "$expected" 60000); then
      e2e_log "pair $command: expected '$expected'"
      e2e_log "pair $command: Notepad holds '$got'"
    fi
    soak_count "$(tr ' ' '\n' <<<"$expected" | sed '/^$/d')" "$(tr ' ' '\n' <<<"$got" | sed '/^$/d')"
    done_count=$((done_count + batch))
  done
  local summary="soak: $done_count conversions over $pairs pairs in $((SECONDS - started)) s:"
  summary+=" exact $SOAK_EXACT, lost $SOAK_LOST, extra $SOAK_EXTRA, wrong $SOAK_WRONG"
  echo "$summary" | tee "$E2E_LOGS/counts.txt"
  ((SOAK_EXACT == done_count && SOAK_LOST == 0 && SOAK_EXTRA == 0 && SOAK_WRONG == 0)) || fail "$summary"
}
