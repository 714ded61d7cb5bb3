#pragma once

#include <chrono>
#include <cstddef>
#include <string>

namespace quillmark {

// How long a reading goes on before the file list tells how far it has got, in place of its rows:
// a folder read at once never shows the note.
inline constexpr std::chrono::milliseconds kReadingNoteAfter{1000};

// The file list's note while a folder is read: "Reading… 420,000 files", digits grouped in threes;
// just "Reading…" before the first entries.
std::u16string ReadingNote(std::size_t entries);

}  // namespace quillmark
