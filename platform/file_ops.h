#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/file_operations.h"

// How the program's file steps stay on what was listed, and act once.
//
// The held folder. A listing records what it read (the folder's device and number, and each file's
// device, number and kind). A command's steps run in one scope that opens the folder by its path
// once and holds it: when that path no longer leads to the listed folder (moved, replaced by
// another folder or by a link to one), every step is refused. Each step then works relative to the
// held folder (the *at calls), never through its path again, and acts on a name only while it still
// holds the listed file.
//
// One atomic step. A rename is a look at the old name and one no-replace rename; a copy is written
// into an anonymous file, flushed, and given its name by one link (which never replaces); the
// folder is flushed once, when the command's scope ends, for the names of all its copies. Whatever happens after that one call is left as it is: nothing is moved back,
// renamed again or removed. A killed copy leaves nothing, as the anonymous file has no name.
//
// Where no atomic step exists. FAT and exFAT through FUSE know neither the no-replace rename nor
// links (the flag is tried first; the drivers refuse it). There alone a rename first reserves the
// new name with a placeholder of ours, checks both names and renames onto it: the last check and
// the rename are adjacent calls, and a program that saves the new name between them loses that
// save (the one race this program cannot close). A placeholder carries a random mark that a hidden
// companion file names, and stays locked while its command lives, so that the next listing of the
// folder removes one left by a killed program and never a user's file. A copy there grows under a
// hidden name of ours, locked while it grows and holding only what was written; the next listing
// removes one that no live process holds.
namespace quillmark {

// The file operations of this program, on the real file system.
FileOperations& SafeFileOperations();

// One step by paths, in a scope of its own that knows no listing: whatever listable file the old
// path names is acted on. Refuses (returns false, nothing changed) when the new path is not the old
// path's folder followed by a plain name, or when anything stands at the new path. A failed copy
// leaves nothing behind.
bool SafeRenameFile(const std::u16string& oldPath, const std::u16string& newPath);
bool SafeCopyFile(const std::u16string& sourcePath, const std::u16string& targetPath);

// A name that keeps a step in its folder: not empty, ".", ".." and without a separator; on Windows
// also without a colon, not ending in a dot or blank and no device name.
bool IsPlainFileName(std::u16string_view name);

// True when newPath is oldPath's directory prefix (up to and including its last separator)
// followed by a plain name.
bool IsPlainNameInSameFolder(const std::u16string& oldPath, const std::u16string& newPath);

#ifndef _WIN32
// For the listing: whether a hidden name is that of a command's work folder, and the removal of
// one that its record proves ours and dead, with what it holds (see above), in the open folder
// `folder`. True when that removed a placeholder under a name the listing shows.
bool IsWorkFolderName(std::string_view name);
bool RemoveDeadWorkFolder(int folder, const char* name);

// The volume an open file or folder is on (see FileIdentity): the mount's id, else the file
// system's id; 0 when neither can be read.
std::uint64_t VolumeOf(int fd);
#endif

}  // namespace quillmark
