/*
 * Resource ids shared by the font-scaler test dialogs and their controls.
 */
#pragma once
#define IDD_TEST_SCALED 9001
#define IDD_TEST_NOFONT 9002
#define IDC_TEST_A 1001
#define IDC_TEST_B 1002
#define IDC_TEST_C 1003
