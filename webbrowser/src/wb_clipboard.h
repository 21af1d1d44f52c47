// What copying a picture puts on the clipboard, as the platform's browser puts it: the
// picture (CF_DIB), an HTML fragment showing it from its file's URL ("HTML Format") and, for
// a picture read from a file, the file itself (CF_HDROP).
#pragma once
#include "wb_picture.h"
#include <string>

// The file URL of a full path, in UTF-8: "file:///C:/a%20b.gif" for "C:\a b.gif",
// "file://server/share/a.gif" for "\\server\share\a.gif". Every byte of the path's UTF-8
// other than a letter, a digit or one of - . _ ~ / : is %-escaped.
std::string WbFileUrl(LPCWSTR path);

// The clipboard's "HTML Format" (CF_HTML) of a page whose fragment is <img src="url">: the
// Version, StartHTML, EndHTML, StartFragment, EndFragment and SourceURL header, then the page;
// the offsets count bytes from the start.
std::string WbHtmlClip(const std::string& url);

// Empties the clipboard and puts on it pic's first frame over background, its HTML and its
// file. False when the clipboard cannot be opened or none of them could be put.
bool WbCopyPicture(const WbPicture& pic, COLORREF background);
