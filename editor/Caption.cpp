/*
 * Holds the global caption list and the caption members that copy strings; a NULL text or face
 * becomes an empty string, and longer input is cut with its terminator kept.
 */
#include "Caption.h"

// 10 is the list's allocation block size, not a cap on the number of captions.
CPtrList theCaptionList(10);

CAPTION::CAPTION()
    : bVertical(0), bSelected(0), x(0), y(0), cx(0), cy(0), nStartFrame(0), nEndFrame(0), nBkStyle(0)
{
    CxImage::InitTextInfo(&textInfo);
}

void CAPTION::SetText(LPCWSTR lpszText)
{
    lstrcpynW(textInfo.text, lpszText ? lpszText : L"", _countof(textInfo.text));
}

void CAPTION::SetFaceName(LPCWSTR lpszFace)
{
    lstrcpynW(textInfo.lfont.lfFaceName, lpszFace ? lpszFace : L"", LF_FACESIZE);
}

void AddCaption(CAPTION* pCaption)
{
    if (pCaption) theCaptionList.AddTail(pCaption);
}

BOOL RemoveCaption(CAPTION* pCaption)
{
    POSITION pos = pCaption ? theCaptionList.Find(pCaption) : NULL;
    if (!pos) return FALSE;
    theCaptionList.RemoveAt(pos);
    delete pCaption;
    return TRUE;
}

void EmptyCaptionList()
{
    while (!theCaptionList.IsEmpty()) delete (CAPTION*)theCaptionList.RemoveHead();
}
