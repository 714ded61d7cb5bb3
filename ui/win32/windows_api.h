#pragma once

// The Windows API for the front end, as windows.h gives it in full; the platform layer includes a
// leaner set (platform/windows_api.h).
#include <windows.h>
