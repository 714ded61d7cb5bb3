#pragma once

namespace quillmark {

// Hands the free memory of the heap back to the system, with the room kept for the next big list
// of names, after a huge list was dropped: it was built of many blocks, and the free space between
// blocks still in use is not given back by itself. Worth its cost (a walk over the heap, and pages
// to fault in again for the next big reading) only after a big drop.
void GiveBackFreeMemory();

}  // namespace quillmark
