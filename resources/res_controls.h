// Resource ids: controls.
#pragma once
