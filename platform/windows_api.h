#pragma once

// The Windows API as the platform layer and its tests use it: lean, without the min and max macros,
// and without the CopyFile macro of windows.h, which would rename our own CopyFile functions and
// methods to CopyFileW.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#undef CopyFile
