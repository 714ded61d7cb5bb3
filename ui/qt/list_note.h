#pragma once

#include <QAbstractItemView>
#include <QString>

namespace quillmark {

// Shows `note` in `list`'s place while the list has no rows (how far a reading has come), drawn
// in its viewport where the first row would be; an empty note shows nothing. It is no row: the
// model, the selection and the keyboard never meet it, and rows that arrive hide it. A screen
// reader hears it as the list's description.
void SetListNote(QAbstractItemView& list, const QString& note);

}  // namespace quillmark
