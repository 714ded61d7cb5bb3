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
//
// Windows. The listing reads the folder through a handle of its own: the folder's volume serial
// number and file index come from that handle, each entry's file id with the entry. A step opens
// the listed name without following a reparse point, sharing neither deletion (nor, for a copy,
// writing), compares the file's id and volume with the listing's and the held folder's, and then
// acts through that handle only: a rename renames the open file without replacing, a copy reads it.
// While the handle is open no program renames, removes or replaces the file, nor the held folder.
//
// Work folders on Windows. A command's copies grow in its own hidden work folder in the listed
// folder, ".quillmark-work-<token>", made on its first copy, whose record (written and flushed
// before anything else goes in) names the platform "windows", this computer, the system's start,
// the process and its start time, and the token. The command holds the folder and the record open
// without sharing deletion and removes both when it ends, so no program, nor another instance's
// clean-up, removes them while it lives, whatever the record says. A later listing removes a work
// folder only when its record parses, names this platform and this computer and the folder's
// token, and names another start of the system or a process (id and start time) that no longer
// runs; and only when the folder holds nothing but the record and partial copies, each removed
// through a handle of its own. Anything else under such a name stays.
//
// Durability on Windows. A copy is written under a partial name in the work folder, marked for
// deletion while it grows (so that the system removes it with a killed program's handles), given
// the source's last-write time and flushed (FlushFileBuffers); only then is the mark taken back, the
// source's attributes given, and the file renamed into its name without replacing, through its
// handle, which is flushed once more so that the new name reaches the journal. After a power cut
// the new name holds the whole copy or is not there. Two windows remain, each a few calls wide: a
// kill between taking the mark back and the rename leaves the partial file in the work folder,
// which the next listing removes; a kill between making the work folder and writing its record
// leaves an empty hidden folder that nothing proves ours, and no listing removes it.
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
