# shellcheck shell=bash
# Start-up defaults from the system language and the decimal separator. Each
# row starts the controller under one language (glibc locale for Wine) and
# one sDecimal, checks the block, types an amount and its euro key where the
# row gives one, and quits.

group_setup() {
  e2e_lang en_US
  e2e_ready_notepad
}

# Each row: language | sDecimal ("-" deletes the value) | the block after
# start-up | keys typed, then the euro key | what Notepad then holds.
STARTUP_ROWS=(
  "de_DE|,|LanguageId=0x0407 ConversionCode=1 Scale=1000 Rate=195583 EuroKey=0x23 DecimalKey=0xBC|1 0 0 End|51,13"
  "fr_BE|,|LanguageId=0x080C ConversionCode=6 Scale=100 Rate=403399 EuroKey=0xDE DecimalKey=0xBC|1 0 0 apostrophe|2,48"
  "fr_BE|.|LanguageId=0x080C ConversionCode=6 Scale=100 Rate=403399 EuroKey=0xDE DecimalKey=0x6E|1 0 0 apostrophe|2.48"
  "fr_BE||LanguageId=0x080C EuroKey=0xDE DecimalKey=0x6E||"
  "es_ES|,|LanguageId=0x0C0A ConversionCode=8 Scale=10 Rate=166386 EuroKey=0x23 DecimalKey=0xBC|1 0 0 0 End|6,01"
  "nl_BE|,|LanguageId=0x0813 ConversionCode=6 Scale=100 Rate=403399 EuroKey=0x23 DecimalKey=0xBC|1 0 0 End|2,48"
  "bg_BG|,|LanguageId=0x0402 ConversionCode=0 Scale=1000 Rate=195583 EuroKey=0x23 DecimalKey=0xBC|1 0 0 End|51,13"
  "hr_HR|,|LanguageId=0x041A ConversionCode=0 Scale=1000 Rate=753450 EuroKey=0x23 DecimalKey=0xBC|1 0 0 End|13,27"
  "en_US|.|LanguageId=0x0409 ConversionCode=0 Scale=1000 Rate=655957 EuroKey=0x23 DecimalKey=0xBE|1 0 0 End|15.24"
  "en_US|,|LanguageId=0x0409 ConversionCode=0 EuroKey=0x23 DecimalKey=0xBC||"
  "en_US|-|LanguageId=0x0409 ConversionCode=0 EuroKey=0x23 DecimalKey=0xBC||"
)

startup_row() {
  local lang=$1 decimal=$2 block=$3 typed=$4 expected=$5
  e2e_lang "$lang"
  if [ "$decimal" = - ]; then e2e_set_decimal --delete; else e2e_set_decimal "$decimal"; fi
  local euro_key
  euro_key=$(sed -n 's/.*EuroKey=\(0x[0-9A-F]*\).*/\1/p' <<<"$block")
  e2e_start_talvor "$euro_key"
  # Nothing else is touched: the options start off, the user-defined fields
  # empty, the reserved bytes zero.
  local conditions
  read -r -a conditions <<<"$block"
  expect_block "${conditions[@]}" SeparatorOn=0 ConfirmOn=0 AppendSymbolOn=0 UserNoCents=0 UserFromEuro=0 \
    UserRateText='' Reserved52=0 ReservedZero=1
  if [ -n "$typed" ]; then
    fresh_notepad
    local amount_keys
    read -r -a amount_keys <<<"${typed% *}"
    type_amount "$(printf '%s' "${amount_keys[@]}")" "${amount_keys[@]}"
    keys "${typed##* }"
    expect_text "$expected"
  fi
  quit_talvor
}

case_language_and_decimal_separator() {
  each_row --after-each quit_left_controller "rows failed" startup_row -- "${STARTUP_ROWS[@]}"
}

# A failed row may leave its controller behind; the next row needs a fresh one.
quit_left_controller() {
  probe post "$IDM_QUIT" >/dev/null 2>&1 && probe wait-no-window KAMBRELIX "" 10000 >/dev/null 2>&1
}
