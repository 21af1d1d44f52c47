// Resource ids: output.
#pragma once
