// Resource ids: the recording window's More menu and the importers.
#pragma once

#define IDR_MORE_MENU 140

// frame rate
#define ID_RATE_25 32784
#define ID_RATE_20 32785
#define ID_RATE_15 32786
#define ID_RATE_10 32787
#define ID_RATE_5 32788
#define ID_RATE_3 32789
#define ID_RATE_1 32790
// imports
#define ID_GIF_FROM_FILE 32887
#define ID_GIF_FROM_CLIPBOARD 32889
#define ID_IMPORT_STILL 32969
#define ID_IMPORT_WEBP 32970
// switches
#define ID_TOPMOST 32860
#define ID_LOSSLESS 32967
#define ID_AERO_OFF 32933
#define ID_LAST10 32938
#define ID_WHITE_BK 32956
#define ID_OUTPUT_OPTION 32946
// output scale
#define ID_SCALE_100 32850
#define ID_SCALE_90 32853
#define ID_SCALE_80 32851
#define ID_SCALE_70 32954
#define ID_SCALE_60 32955
#define ID_SCALE_50 32855
#define ID_SCALE_40 32856
#define ID_SCALE_30 32857
#define ID_SCALE_20 32858
#define ID_SCALE_10 32859
// cursor modes
#define ID_MOUSE_NONE 32862
#define ID_MOUSE_CURSOR 32863
#define ID_MOUSE_MAGENTA 32864
#define ID_MOUSE_CYAN 32865
#define ID_MOUSE_YELLOW 32867
// output
#define ID_GENERATE_GIF 32980
// dialogs and pages
#define ID_IMAGE_WATERMARK 32874
#define ID_TEXT_WATERMARK 32930
#define ID_LAN_TRANSFER 32949
#define ID_HELP_BLANK 32842
#define ID_ABOUT 32792
#define ID_VERSION_PAGE 32965
#define ID_TEXT_SIZE 32966

#define IDS_FILE_INCOMPLETE 151
#define IDS_HELP_BLANK_URL 162
// A file chosen in an import dialog that the importer does not take.
#define IDS_IMPORT_NOT_GIF 930
#define IDS_IMPORT_NOT_WEBP 931
#define IDS_NO_MEMORY_IMPORT 950
#define IDS_NOT_A_PICTURE 951
#define IDS_CLIPBOARD_NO_FILE 952
#define IDS_PICTURE_TOO_LARGE 955
