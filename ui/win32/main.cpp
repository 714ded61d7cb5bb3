#include <objbase.h>

#include "ui/win32/application.h"
#include "ui/win32/rename.h"
#include "ui/win32/win32_platform.h"
#include "ui/win32/windows_api.h"

int WINAPI WinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, LPSTR /*commandLine*/, int /*show*/) {
  // A drive without a medium is simply unreadable: no system box asks to insert one.
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  // Places and fonts are scaled to the real dots per inch, not stretched by the system. The manifest
  // asks for each monitor's own figure; this is for a system that reads no such manifest entry,
  // and changes nothing where the manifest's setting holds.
  SetProcessDPIAware();
  // The pictures are decoded by the Windows Imaging Component.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

  quillmark::SetLastWindowClosed(quillmark::LastWindowClosed::Quit);
  quillmark::Win32Platform platform;
  int exitCode = 0;
  {
    quillmark::Rename rename(platform);
    platform.setOwner(rename.window());
    exitCode = quillmark::RunMessageLoop();
  }
  if (SUCCEEDED(com)) CoUninitialize();
  return exitCode;
}
