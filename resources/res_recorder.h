// Recording window and border panels.
#pragma once

#define IDD_TOVREL_DIALOG 102

#define IDS_ENCODING_WAIT 144
#define IDS_START 175
#define IDS_STOP 176

#define IDC_BTN_START 1000
#define IDC_BTN_GENERATE 1001
#define IDC_BTN_MORE 1002
#define IDC_BTN_EDIT 1003
// Ids 2 to 5 have the values of the standard IDCANCEL, IDABORT, IDRETRY and IDIGNORE.
#define IDC_BTN_CLOSE 2
#define IDC_BTN_MINIMIZE 3
#define IDC_BTN_A 4
#define IDC_BTN_OPEN 5

#define IDD_BOTTOM_PANEL 129
#define IDD_LEFT_PANEL 130
#define IDD_RIGHT_PANEL 131

// toolbar pictures: bitmaps 24 x 20, icons 24 x 24
#define IDB_MINIMIZE 132
// Close, minimise and open each have a normal and a hover bitmap.
#define IDB_CLOSE 133
#define IDB_FRAME 134
#define IDB_MINIMIZE_HOVER 147
#define IDB_CLOSE_HOVER 148
#define IDB_OPEN 198
#define IDB_OPEN_HOVER 200
#define IDI_MORE 215
#define IDI_GENERATE 216
#define IDI_EDIT 217
#define IDI_STOP 218
#define IDI_START 219

// Ids 900 and 901 are encoding failures. Ids 953 to 956 concern running out of memory while
// recording or generating.
#define IDS_ENCODE_FAILED 900
#define IDS_GIF_FAILED 901
#define IDS_RECORD_MEMORY_STOP 953
#define IDS_NO_MEMORY_GENERATE 954
#define IDS_RECORD_MEMORY_NONE 956
