/*
 * Tests reading the program's version resource and what the readers show when parts of it are
 * missing. ValueLengthAt finds a key in a raw copy of the block so the copy can be altered in
 * place. A block's value length is set to zero, or a key's first character is changed so lookups
 * miss. Each altered copy goes to GetVersionStrings and ProductVersionText.
 */
#include "win_gtest.h"
#include "dialog_script.h"
#include "DsDlgAbout.h"
#include "UpdateDlg.h"
#include "VersionBlock.h"
#include <string>

namespace {

// Offset of the value-length word of the block whose key is `key`, or 0.
size_t ValueLengthAt(const std::vector<BYTE>& b, LPCWSTR key)
{
    const int n = lstrlenW(key);
    // Starts at 6, after a block's three leading 16-bit words, and steps by 2 to stay on UTF-16
    // characters. The terminating zero check stops a longer key with the same start from matching.
    for (size_t i = 6; i + n * 2 <= b.size(); i += 2) {
        // The key is 6 bytes into its block and the value-length word 2 bytes in, hence i - 4. A
        // match is never below 2, so 0 can mean not found.
        if (!memcmp(&b[i], key, n * 2) && b[i + n * 2] == 0 && b[i + n * 2 + 1] == 0) return i - 4;
    }
    return 0;
}

CVersionBlock OwnBlock()
{
    CVersionBlock b;
    EXPECT_TRUE(b.LoadModule(NULL));
    return b;
}

TEST(VersionStrings, FromTheProgramsResource)
{
    CString version, legal;
    GetVersionStrings(version, legal);
    EXPECT_EQ("Mirelant Version 1.1.3.0", Utf8(version));
    EXPECT_EQ("Copyright (C) 2026 Mirelant", Utf8(legal));
    CUpdateDlg dlg(NULL);
    EXPECT_EQ("1.1.3.0", Utf8(dlg.GetVersionString()));
}

TEST(VersionStrings, TranslationKeyPutsTheLanguageFirst)
{
    DWORD key = 0;
    ASSERT_TRUE(OwnBlock().FirstTranslation(key));
    EXPECT_EQ(0x080403A8u, key);
}

// Blocks that lack a piece: what each of the two readers shows.
TEST(VersionStrings, FallbacksForMissingPieces)
{
    const std::string kNoVersion = "<failed to retrieve version info>", kNoLegal = "<failed to retrieve legal info>";
    struct Case {
        const char* what;
        LPCWSTR patchKey;     // block whose value length becomes 0 (NULL: none)
        LPCWSTR renameKey;    // key renamed so it is not found
        bool empty;           // no block at all
        std::string version, legal, updateText;
    } cases[] = {
        {"no block", NULL, NULL, true, kNoVersion, kNoLegal, ""},
        {"empty translation", L"Translation", NULL, false, kNoVersion, kNoLegal, "1.1.3.0"},
        {"empty fixed block", L"VS_VERSION_INFO", NULL, false, kNoVersion, kNoLegal, ""},
        {"no legal line", NULL, L"LegalCopyright", false, "Mirelant Version 1.1.3.0", kNoLegal, "1.1.3.0"},
        // found but empty: an empty line
        {"empty legal line", L"LegalCopyright", NULL, false, "Mirelant Version 1.1.3.0", "", "1.1.3.0"},
    };
    for (const Case& c : cases) {
        CVersionBlock block;
        if (!c.empty) {
            std::vector<BYTE> data = OwnBlock().Data();
            if (c.patchKey) {
                size_t at = ValueLengthAt(data, c.patchKey);
                ASSERT_NE(0u, at) << c.what;
                data[at] = data[at + 1] = 0;
            }
            if (c.renameKey) {
                size_t at = ValueLengthAt(data, c.renameKey);
                ASSERT_NE(0u, at) << c.what;
                // at + 4 is the low byte of the key's first character; changing it keeps every
                // length but breaks the match.
                data[at + 4] = 'X';
            }
            block.Assign(data.data(), data.size());
        }
        CString version, legal;
        GetVersionStrings(block, version, legal);
        EXPECT_EQ(c.version, Utf8(version)) << c.what;
        EXPECT_EQ(c.legal, Utf8(legal)) << c.what;
        EXPECT_EQ(c.updateText, Utf8(CVersionBlock::ProductVersionText(block.FixedInfo()))) << c.what;
    }
}

TEST(VersionStrings, AFileWithoutAVersionResource)
{
    WCHAR path[MAX_PATH];
    ::GetTempPathW(MAX_PATH, path);
    lstrcatW(path, L"mirelant-noversion.txt");
    HANDLE h = ::CreateFileW(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    DWORD w;
    ::WriteFile(h, "MZ plain", 8, &w, NULL);
    ::CloseHandle(h);
    CVersionBlock block;
    // Neither a file without a version resource nor a missing path loads, and FixedInfo is then
    // NULL.
    EXPECT_FALSE(block.Load(path));
    EXPECT_FALSE(block.Load(L"Z:\\no\\such\\file.exe"));
    EXPECT_EQ(NULL, block.FixedInfo());
    ::DeleteFileW(path);
}

}  // namespace
