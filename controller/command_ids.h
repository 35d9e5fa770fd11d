// The menu's command identifiers, the rate dialog's control identifiers and
// the notification icon's message: one home for the numbers that
// resources.rc, the controller's code and the end-to-end suite (which reads
// these lines) must agree on. Plain preprocessor lines only, since windres
// includes this file too.
#ifndef KAMBRELIX_CONTROLLER_COMMAND_IDS_H
#define KAMBRELIX_CONTROLLER_COMMAND_IDS_H

#define IDM_QUIT 100
#define IDM_ABOUT 101
#define IDM_FRANC_TO_EURO 102
#define IDM_EURO_TO_FRANC 103
#define IDM_UPPER_TWO_KEY 104
#define IDM_END_KEY 105
#define IDM_SEPARATOR 106
#define IDM_CONFIRMATION 107
#define IDM_HELP 108
#define IDM_MARK_TO_EURO 109
#define IDM_EURO_TO_MARK 110
#define IDM_GUILDER_TO_EURO 111
#define IDM_EURO_TO_GUILDER 112
#define IDM_FINNISH_MARK_TO_EURO 113
#define IDM_EURO_TO_FINNISH_MARK 114
#define IDM_SCHILLING_TO_EURO 115
#define IDM_EURO_TO_SCHILLING 116
#define IDM_PUNT_TO_EURO 117
#define IDM_EURO_TO_PUNT 118
#define IDM_BELGIAN_FRANC_TO_EURO 119
#define IDM_EURO_TO_BELGIAN_FRANC 120
#define IDM_LIRA_TO_EURO 121
#define IDM_EURO_TO_LIRA 122
#define IDM_PESETA_TO_EURO 123
#define IDM_EURO_TO_PESETA 124
#define IDM_ESCUDO_TO_EURO 125
#define IDM_EURO_TO_ESCUDO 126
#define IDM_APPEND_SYMBOL 127
#define IDM_F12_KEY 129
#define IDM_INSERT_KEY 130
#define IDM_USER_DEFINED 131
#define IDM_DOWNLOAD_RATES 138

#define IDC_RATE_EDIT 132
#define IDC_NO_CENTS 133
#define IDC_INTO_EURO 134
#define IDC_FROM_EURO 135
#define IDC_RATE_OK 136
#define IDC_RATE_CANCEL 137
#define IDC_DOLLAR 139
#define IDC_YEN 140
#define IDC_CANADIAN_DOLLAR 141
#define IDC_POUND 142

// The icon's callback message: a fixed number below WM_USER.
#define ICON_MESSAGE 143

// The currencies that adopted the euro later, in the order they did, in the
// Conversion menu's submenu: numbered after every identifier above.
#define IDM_DRACHMA_TO_EURO 144
#define IDM_EURO_TO_DRACHMA 145
#define IDM_TOLAR_TO_EURO 146
#define IDM_EURO_TO_TOLAR 147
#define IDM_CYPRUS_POUND_TO_EURO 148
#define IDM_EURO_TO_CYPRUS_POUND 149
#define IDM_MALTESE_LIRA_TO_EURO 150
#define IDM_EURO_TO_MALTESE_LIRA 151
#define IDM_KORUNA_TO_EURO 152
#define IDM_EURO_TO_KORUNA 153
#define IDM_KROON_TO_EURO 154
#define IDM_EURO_TO_KROON 155
#define IDM_LATS_TO_EURO 156
#define IDM_EURO_TO_LATS 157
#define IDM_LITAS_TO_EURO 158
#define IDM_EURO_TO_LITAS 159
#define IDM_KUNA_TO_EURO 160
#define IDM_EURO_TO_KUNA 161
#define IDM_LEV_TO_EURO 162
#define IDM_EURO_TO_LEV 163

#endif
