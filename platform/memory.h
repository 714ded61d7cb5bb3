#pragma once

namespace quillmark {

// Makes memory freed in big blocks go back to the system at once, and keeps every thread on one
// heap, so a folder read on a reading thread leaves no heap of its own behind. A folder of a million files
// takes tens of megabytes; by default the C library of Linux raises its own threshold for
// handing blocks back after the first big ones are freed, and the memory of a huge folder would
// stay with the program after the user moved on to a small one. Called once, at start, before
// anything big is allocated; it does nothing where the system's allocator needs no telling.
void ReturnBigBlocksToTheSystem();

// Hands the free memory of the heap back to the system, after a huge list was dropped: it was
// built of many blocks, and the free space between blocks still in use is not given back by
// itself. Worth its cost (a walk over the heap) only after a big drop.
void GiveBackFreeMemory();

}  // namespace quillmark
