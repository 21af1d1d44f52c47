// Resource ids: editor.
#pragma once
