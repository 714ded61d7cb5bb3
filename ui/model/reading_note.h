#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace quillmark {

// How long a reading goes on before the file list tells how far it has got, in place of its rows:
// a folder read at once never shows the note.
inline constexpr std::chrono::milliseconds kReadingNoteAfter{1000};

// The file list's note while a folder is read: "Reading… 420,000 files", digits grouped in threes;
// just "Reading…" before the first entries.
std::u16string ReadingNote(std::size_t entries);

// The file list's note when a folder the user opened could not be shown: the lists stay on the
// folder they showed, and this says why in place of the file rows until the user acts again.
inline constexpr std::u16string_view kCannotReadNote = u"This folder cannot be read.";
// A folder whose reading found nothing for its patience (a share that stopped answering).
inline constexpr std::u16string_view kNoAnswerNote = u"This folder does not answer.";

}  // namespace quillmark
