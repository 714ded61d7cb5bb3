#pragma once

#include "ui/model/file_list_snapshot.h"

namespace quillmark {

class FileListView;

// What the engine sees of the file list at the moment a command starts: the names the view's
// FileListModel shows and the rows selected in the view. A view with another model shows no files.
FileListSnapshot SnapshotOf(const FileListView& view);

}  // namespace quillmark
