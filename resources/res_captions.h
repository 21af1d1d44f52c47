// Resource ids: captions.
#pragma once

// text of a new caption
#define IDS_ED_NEW_CAPTION 156
