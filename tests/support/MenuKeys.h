// Driving a popup menu that another call on this thread runs modally.
#pragma once
#include <afxwin.h>
#include <atomic>
#include <memory>
#include "TestThread.h"
#include <vector>
#include <afxstr.h>

// The visible popup menu window shown last, or NULL.
HWND FindVisibleMenu();
// From another thread: waits for a popup menu, posts the keys to it one by one, and cancels any
// menu still open afterwards through the owner (so a test never stays inside the menu). done
// turns true at the end; menuRect gets the first menu's screen rectangle and items its texts.
std::unique_ptr<CTestThread> PressMenuKeys(std::vector<WPARAM> keys, HWND hOwner, std::atomic<bool>& done,
                                           RECT* menuRect = nullptr, std::vector<CString>* items = nullptr);
