// Files and folders of the save tests.
#pragma once
#include <afxwin.h>
#include <set>
#include <string>

bool WriteBytes(LPCWSTR path, const std::string& bytes);
// The names of the files (not folders) in folder.
std::set<std::string> FilesIn(const CString& folder);
// The small disks that scripts/small-disks.sh mounts for the tests ("full": 2 MB, "readonly");
// empty where none could be.
CString SmallDisk(LPCWSTR name);
