#pragma once

// The Windows API for the front end, without the CopyFile macro of windows.h: that name is a
// method of the platform interface and must reach the compiler as written.
#include <windows.h>
#undef CopyFile
