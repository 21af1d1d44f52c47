// Frame strip editing commands.
#define IDS_DELETE_FRAMES_CONFIRM 165
