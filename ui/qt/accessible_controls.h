#pragma once

namespace quillmark {

// What a screen reader is told about the controls whose Qt defaults mislead it: the drive list is
// called by its accessible name (on Linux Qt would name a drop-down list by its current entry), the
// option buttons are option buttons (Qt calls a button that clears no others a check box, and the
// window clears them itself), the clickable label is a button that can be pressed, the main
// window and the About window are frames called by their titles, and the progress window is an
// alert, announced when it shows. Installs
// itself once for the whole application; it changes nothing a sighted user sees.
void InstallAccessibleControls();

}  // namespace quillmark
