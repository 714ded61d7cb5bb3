#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/file_operations.h"

// How the program's file steps stay on what was listed, and act once.
//
// The held folder. A listing records what it read (the folder's device, number and volume, and
// each file's device, number, kind and volume; see FileIdentity). A command's steps run in one scope
// that opens the folder by its path once and holds it: when that path no longer leads to the listed
// folder (moved, replaced by another folder or by a link to one, or another volume mounted there
// with the same numbers), every step is refused. Each step then works relative to the held folder
// (the *at calls), never through its path again, and acts on a name only while it still holds the
// listed file.
//
// One atomic step. A rename is a look at the old name and one no-replace rename; a copy is written
// into an anonymous file, flushed, and given its name by one link (which never replaces); the
// folder is flushed once, when the command's scope ends, for the names of all its copies.
// Whatever happens after that one call is left as it is: nothing is moved back, renamed again or
// removed. A killed copy leaves nothing, as the anonymous file has no name. A copy never writes
// more than the size the file system gives for its source; a source that says it is empty and yet
// reads (a generated file, /proc and /sys) is refused.
//
// The work folder (both platforms). Where a step needs a file with a name for a while (no anonymous
// files: FAT and exFAT through FUSE, sshfs, Windows; a placeholder's companion), it lives in a
// private hidden folder of the command in the listed folder, ".quillmark-work-<token>", made on
// first need and removed when the scope ends. Before anything else is put there, a record is written
// into it and flushed: the platform ("linux", "windows"), the host (Linux: /etc/machine-id, else the
// host name), the boot (Linux: /proc/sys/kernel/random/boot_id), the process id, the process's start
// time (Linux: field 22 of /proc/self/stat) and the token, equal to the folder's suffix
// (platform/work_record.h). A later listing removes a work folder, and of what it holds only the
// files named by our own pattern, only when its record parses, its token is the folder's, it names
// this platform and this host, and its boot is over or no process with that id and start time lives.
// Anything else (no record, one cut short or unreadable, another host, a live or unknown owner) is
// never touched, and a hidden file outside a work folder is nobody's leftover by its name. No lock
// is relied on: this holds on shares whose locks fail (ENOLCK) or are not enforced, through another
// mount of the same share, and between two instances of the program. Containers that share a
// machine id and boot but not their process ids would see each other's work as dead: not supported.
//
// Names numbered instead of files. sshfs (without -o use_ino) has neither a no-replace rename nor
// anonymous files, and gives each name its own number: a second name made by a link shows another
// number than the first, and every file one link. A rename there goes through a link, with the file
// held open from before it: the new name is accepted when the old one still shows the checked
// number (the driver keeps a name's number until something is renamed or made there through it) and
// the new one shows what the handle shows of the file (link count, size, times, kind); then the old name is
// taken away (below). A copy there is written in the work folder and linked under its new name from
// there, so nothing but our own private name is ever checked by number. If another program replaces
// the old name right after the link, the step is reported refused and the file keeps the new name.
//
// Taking a name away. A look at a name followed by a removal there would lose a file another program
// saves under the name in between. So a name is taken away by renaming it into the work folder under
// a fresh name (which replaces nothing), looked at there, where no other program saves, and removed
// only if it is ours; anything else goes back under its name with a no-replace rename or a link, or,
// where neither exists (FAT through FUSE), with a plain rename right after a look that found the name
// free: losing a file there takes two saves of the same name by other programs within those two
// calls, against one within one call before. What cannot go back stays in the work folder, which
// then stays too, with its record.
//
// Where no atomic step exists. FAT and exFAT through FUSE know neither the no-replace rename nor
// links (the flag is tried first; the drivers refuse it). There alone a rename first reserves the
// new name with a placeholder of ours, checks both names and renames onto it: the last check and
// the rename are adjacent calls, and a program that saves the new name between them loses that
// save (the one race this program cannot close). A placeholder carries a random mark that its
// companion in the work folder repeats with its name, so that the next listing removes one left by
// a killed program (taken away as above, only while it shows the mark) and never a user's file. A
// copy there never replaces: it is written into its new name, made exclusively. The price is that
// the new name shows the copy while it is written; until its data is written and flushed the file
// begins with a placeholder's mark (its first bytes are written last), so a kill leaves either a
// file the next listing removes or the whole copy. The first copy of a command there learns of the
// missing moves after it wrote its copy in the work folder, and writes its new name from that.
//
// Durability (Linux). A copy's data and attributes are flushed (fsync; an anonymous copy's with
// fdatasync, its write-back begun as its data is written and its name given once the next copy is
// written or the scope ends) before its name appears, so after a power cut a new name holds the
// whole copy or is absent; the names of a command's copies
// reach the disk with one flush of the folder when the scope ends. A work folder's record is flushed
// with its folder before anything else goes in. A rename is not flushed: after a power cut the file
// may show under its old name.
//
// Windows. The listing reads the folder through a handle of its own: the folder's volume serial
// number and file index come from that handle, each entry's file id with the entry. A step opens
// the listed name without following a reparse point, sharing neither deletion (nor, for a copy,
// writing), compares the file's id and volume with the listing's and the held folder's, and then
// acts through that handle only: a rename renames the open file without replacing, a copy reads it.
// While the handle is open no program renames, removes or replaces the file, nor the held folder.
// A copy grows in the work folder; its record names the computer (its fully qualified DNS name),
// the system's start (the clock less the time since the start, in seconds: two readings less than a
// day apart count as one start, so that a corrected clock never makes a live command's work look
// like another start's) and the process's creation time. The command holds its work folder and
// record open without sharing deletion, so no other program or instance removes them while it
// lives, whatever it reads in the record; the clean-up removes each file through a handle of its
// own, and leaves the folder whole when it holds anything but the record and partial copies.
//
// Durability (Windows). A copy is written under a partial name in the work folder, marked for
// deletion while it grows (so that the system removes it with a killed program's handles), given
// the source's last-write time and flushed (FlushFileBuffers); only then is the mark taken back, the
// source's attributes given, and the file renamed into its name without replacing, through its
// handle, which is flushed once more so that the new name reaches the journal; the folder is flushed
// once as the scope ends (under Wine that is what makes the names outlive a power cut). After a power
// cut the new name holds the whole copy or is not there. A rename is not flushed. Two windows
// remain, each a few calls wide: a kill between taking the mark back and the rename leaves the
// partial file in the work folder, which the next listing removes; a kill between making the work
// folder and writing its record leaves an empty hidden folder that nothing proves ours, and no
// listing removes it.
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
