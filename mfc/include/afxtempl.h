// Part of the MFC subset; the collection templates live in afxcoll.h.
#pragma once
#include "afx.h"
