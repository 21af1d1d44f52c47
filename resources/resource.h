// Resource ids of the program, one header per part.
#pragma once

#define IDR_MAINFRAME 128
#define IDS_APP_TITLE 57344

#include "res_recorder.h"
#include "res_output.h"
#include "res_controls.h"
#include "res_editor.h"
#include "res_cinemagraph.h"
#include "res_dialogs.h"
#include "res_more_menu.h"
#include "res_frame_menus.h"
#include "res_cropfilter.h"
#include "res_strip.h"
#include "res_captions.h"
#include "res_lan.h"
#include "res_logo.h"
#include "res_curve.h"
#include "res_gifpreview.h"
