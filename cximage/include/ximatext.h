// The kit's text record: a text with its font, colours and background.
#pragma once
#include <windows.h>

#define CXIMAGE_MAX_TEXT 4096

struct CXTEXTINFO {
    WCHAR text[CXIMAGE_MAX_TEXT];  // the text, terminated
    LOGFONTW lfont;                // its font
    COLORREF fcolor;               // text colour
    long align;                    // DT_* style alignment (1 = centred)
    BYTE smooth;                   // antialiased drawing
    BYTE opaque;                   // background box drawn
    COLORREF bcolor;               // background colour
    float b_opacity;               // background opacity, 0 = opaque
    BYTE b_outline;                // outline width of the background box
    BYTE b_round;                  // rounded corners of the background box, percent
};
