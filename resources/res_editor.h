// Resource ids: editor.
#pragma once

// tool button icons: 32 x 32, the caption buttons' 24 x 24
#define IDI_DELETE_CAPTION 154
#define IDI_ADD_CAPTION 155
#define IDI_DELETE_FRAMES 164
#define IDI_EDITOR_GENERATE 172
#define IDI_INSERT_FRAMES 178
#define IDI_SLOW_PLAY 182
#define IDI_SLOW_PAUSE 183
#define IDI_REVERSE 184
#define IDI_SPEED 187
#define IDI_CROP 197
#define IDI_FILTER 207
#define IDI_CINEMAGRAPH 209

// frame strip context menu
#define IDR_SLIDE_MENU 168
#define ID_SLIDE_DELETE 32844
#define ID_SLIDE_SAVE_FRAME 32845
