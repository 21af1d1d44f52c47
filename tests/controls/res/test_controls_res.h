// Resources of the controls tests only.
#pragma once
#define IDB_TEST_RED_TOP 9001  // 24 x 20: red upper half, blue lower half
#define IDB_TEST_BAD 9002      // a bitmap resource that is no bitmap
#define IDC_TEST_CURSOR 9003
#define IDM_TEST_MENU 9004
#define IDS_TEST_TIP 9005
#define ID_TEST_FIRST 9101
#define ID_TEST_SECOND 9102
