// Resource ids: colour adjustment dialog.
#pragma once

#define IDD_CURVE_DIALOG 195
#define IDC_CURVE_OK 1062
