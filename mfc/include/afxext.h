// Part of the MFC subset; everything lives in the headers it includes.
#pragma once
#include "afxwin.h"
#include "afxtracker.h"
