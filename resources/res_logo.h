// Resource ids: the image and text watermark settings.
#pragma once

#define IDD_IMG_LOGO 168
#define IDD_TXT_LOGO 181
// shared by both dialogs
#define IDC_LOGO_ENABLE 1028
#define IDC_LOGO_CORNER 1030
#define IDC_LOGO_GROUP 1033
// image watermark
#define IDC_LOGO_WIDTH 1055
#define IDC_LOGO_WIDTH_TEXT 1056
#define IDC_LOGO_FILE 1057
#define IDC_LOGO_BROWSE 1058
// text watermark
#define IDC_TXTLOGO_COLOR 1029
#define IDC_TXTLOGO_TEXT 1031
#define IDC_TXTLOGO_BKCOLOR 1032
#define IDC_TXTLOGO_SIZE 1034
#define IDC_TXTLOGO_BK 1035
#define IDC_TXTLOGO_BOLD 1036
#define IDC_TXTLOGO_ITALIC 1037
#define IDC_TXTLOGO_FONT 1038

#define IDS_LOGO_TOP_LEFT 207
#define IDS_LOGO_BOTTOM_LEFT 208
#define IDS_LOGO_TOP_RIGHT 209
#define IDS_LOGO_BOTTOM_RIGHT 210
