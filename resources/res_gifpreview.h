// Resource ids: the GIF preview's menus, strings and icons (its dialog template is with the
// browser-hosting dialogs).
#pragma once

#define IDR_PREVIEWGIF_SAVE 170
#define IDR_PREVIEWGIF_HELP 190
#define ID_PREVIEWGIF_FACE 32940
#define ID_PREVIEWGIF_CLIPBOARD 32858
#define ID_PREVIEWGIF_PHONE 32948
#define ID_PREVIEWGIF_SAVECOPY 32860
#define ID_PREVIEWGIF_UPLOAD 32859
#define ID_PREVIEWGIF_WHYBLANK 32919
#define ID_PREVIEWGIF_REDUCE 32923
#define ID_PREVIEWGIF_SPEED 32922

#define IDS_PREVIEWGIF_TOO_BIG 159
#define IDS_PREVIEWGIF_FACE_URL 161
#define IDS_PREVIEWGIF_SPEED_URL 163
#define IDS_PREVIEWGIF_REDUCE_URL 164

// the buttons' icons, shared with the cinemagraph tools: wrench, floppy, question mark
#define IDI_PREVIEWGIF_EDIT 191
#define IDI_PREVIEWGIF_SAVE 171
#define IDI_PREVIEWGIF_HELP 190
