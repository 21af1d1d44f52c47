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
#define IDC_BTN_CLOSE 2
#define IDC_BTN_MINIMIZE 3
#define IDC_BTN_A 4
#define IDC_BTN_OPEN 5
