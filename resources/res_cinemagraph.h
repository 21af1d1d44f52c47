// Resource ids: the cinemagraph palette.
#pragma once

#define IDD_CINEMAGRAPH 209
#define IDC_CG_SIZE 1069
#define IDC_CG_APPLY 1070
#define IDC_CG_HELP 1071
#define IDC_CG_STILL 1072
#define IDC_CG_BRUSH 1073
#define IDC_CG_ERASER 1074

// button icons, 24 x 24
#define IDI_CG_APPLY 171
// Icons 190 and 191 match IDI_PREVIEWGIF_HELP and IDI_PREVIEWGIF_EDIT, and 171 matches
// IDI_PREVIEWGIF_SAVE.
#define IDI_CG_HELP 190
#define IDI_CG_STILL 191
#define IDI_CG_ERASER 212
#define IDI_CG_BRUSH 213

// String id 171 repeats IDI_CG_APPLY's number. Strings and icons are separate resource types.
#define IDS_CG_ASK_STILL 171
#define IDS_CG_BRUSH_TIP 172
#define IDS_CG_ERASER_TIP 173
#define IDS_CG_HELP_URL 174
#define IDS_CG_STILL_FRAME 222
