// The document object the browser's Document property returns.
#pragma once
#include "wb_picture.h"
#include <oaidl.h>

// A new document (one reference) of a page showing pic, or of a page without pictures when
// pic is NULL. Its chain: IHTMLDocument2 -> images -> item(0) -> IHTMLControlElement;
// body -> IHTMLElement2 -> createControlRange -> IHTMLControlRange -> add, execCommand "Copy"
// (WbCopyPicture: the picture's first frame, its HTML and its file on the clipboard).
// Anything else is E_NOTIMPL.
IDispatch* WbCreateDocument(const std::shared_ptr<WbPicture>& pic);
