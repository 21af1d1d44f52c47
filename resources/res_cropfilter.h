// Resource ids: the editor's crop and filter panel.
#pragma once

// crop confirmation menu
#define IDR_CROP_MENU 196
#define ID_CROP_CONFIRM 32943
#define ID_CROP_CANCEL 32944
#define IDS_CROP_REFUSED 945

// filter panel
#define IDD_FILTER_DIALOG 204
