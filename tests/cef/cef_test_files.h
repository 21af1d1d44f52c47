// Files for the browser-library tests: the WebP fixtures made at build time, and scratch files.
#pragma once
#include "win_gtest.h"
#include <vector>

// Windows path (Z:\...) of a fixture file made by cwebp/img2webp at build time.
void FixturePath(const char* name, WCHAR* out, int size);
// The fixtures folder with '/' separators, for file URLs: "Z:/.../fixtures".
std::string FixtureDirForUrl();

std::vector<BYTE> ReadBytes(LPCWSTR path);
bool WriteBytes(LPCWSTR path, const void* data, size_t size);

// A fresh folder under the Windows temp folder, removed with its files at the end.
class ScratchDir
{
public:
    ScratchDir();
    ~ScratchDir();
    // Full path of name inside the folder.
    void Path(LPCWSTR name, WCHAR* out, int size) const;
    const WCHAR* Dir() const { return m_dir; }

private:
    WCHAR m_dir[MAX_PATH];
};
