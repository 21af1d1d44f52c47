// What Win32 does not show of a file, from its Unix path: permission bits, links, identity.
#pragma once
#include <afxwin.h>
#include <string>

// The permission bits (e.g. 0600); -1 when the file is not there.
int UnixMode(LPCWSTR path);
bool SetUnixMode(LPCWSTR path, int mode);
// A symbolic link at linkPath holding the text to (a path as the link stores it, e.g. "x/a.gif").
bool MakeSymlink(LPCWSTR linkPath, const char* to);
// The text of the symbolic link at path; empty when path is no link.
std::string SymlinkText(LPCWSTR path);
// A second name for the file at path.
bool MakeHardLink(LPCWSTR path, LPCWSTR otherName);
// The file's inode and its number of names; 0 when it is not there.
unsigned long long UnixInode(LPCWSTR path);
unsigned long UnixLinkCount(LPCWSTR path);
// Removes the name (a file or a link, whatever its mode), or an empty folder.
void UnixRemove(LPCWSTR path);
