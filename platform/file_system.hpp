#pragma once
// File operations on whole files by name: opening a data file safely, the
// existence test that save, load and the unpacking use, deleting, copying,
// renaming, and the current directory.
//
// Nothing here follows a symlink at a data file's name or works on anything
// but a regular file there. A world folder may come from anyone (an archive
// can carry a link `lokace.dta -> ../../.bashrc`), and creating, truncating
// or writing a file through such a link would write outside the folder; a
// FIFO would hang the game on its first read, a directory or a device is no
// data file at all. So each is refused with runtime error 5 (access denied)
// naming the file, before a byte is read or written. A hard link at the name
// is a regular file, but one that may have a name outside the folder too:
// it is read, never written in place, and a file made at its name is made
// anew (CreateRegularFile).

#include <string>

namespace vartomel {

// Opens the existing data file at path with open()'s access and creation
// flags (O_RDWR, and O_CREAT for a file kept where it is, the lock; never
// O_TRUNC: a file made anew is made by CreateRegularFile), never following a
// symlink at its name (O_NOFOLLOW), without the descriptor leaking into
// another program (O_CLOEXEC) and without blocking on a FIFO: what is there
// must be a regular file, or it is closed unread and refused with runtime
// error 5. Returns the descriptor, whose reads and writes block as usual.
// operation names the failure ("open", "create", "lock").
//
// An open to read and write gives a descriptor that can only read, and says
// why, where the file may not be written in place: a file we may only read
// (a world shipped read-only), and a file with another hard link. A name of
// a data file can be a hard link to any file of the same file system that
// the one who made the folder could reach, and writing it in place would
// write that file; so such a file is only ever read (a world copied with
// hard links plays as any other), and what the game makes there it makes
// anew.
struct OpenedFile {
    int fd = -1;
    // Why the descriptor can only read although reading and writing were
    // asked for; nullptr when it can do what was asked.
    const char* readOnlyBecause = nullptr;
};
OpenedFile OpenDataFile(const std::string& path, int flags, const char* operation);
// OpenDataFile's descriptor alone.
int OpenRegularFile(const std::string& path, int flags, const char* operation);

// Makes a new, empty data file at path and opens it to read and write: a
// regular file that had the name loses it first (a hard link there keeps
// the file it leads to as it was; descriptors open on the old file keep
// it), then the new one is created with O_CREAT|O_EXCL, which no name that
// is already there can pass. Anything but a regular file at the name is
// refused as OpenDataFile refuses it.
int CreateRegularFile(const std::string& path, const char* operation);

// Refuses what the name holds, with runtime error 5 naming it, unless it is
// a regular file or nothing: for a name that is about to be replaced by a
// rename, which would otherwise pass a symlink or a FIFO there over.
void RequireRegularOrAbsent(const std::string& path, const char* operation);

// What the name holds instead of a regular file, as the refusal says it
// ("is a symbolic link, which is never followed", "is a FIFO, not a regular
// file"), or nullptr for a regular file or nothing.
const char* NonRegularKind(const std::string& path);

// True unless a search for the name finds no such file or no such path; any
// other failure of the search counts as present. A symlink counts as
// present, whether or not it leads anywhere, so that the next operation on
// the name refuses it instead of passing it over.
bool FileExists(const std::string& path);

// True when the directory part of path names an existing directory.
bool DirectoryOfExists(const std::string& path);

// Makes destination a byte-for-byte copy of source: in the kernel
// (copy_file_range) where the file system offers it, else in blocks of 20000
// bytes; a failure is reported as a read or write of a record file is. A
// regular file at destination is replaced by a new one (CreateRegularFile;
// its blocks freed later: see LateRelease); descriptors still open on it
// keep the old file.
void CopyFileBytes(const std::string& source, const std::string& destination);

// Starts writing a file just written to the disk, without waiting for it,
// so that a later flush of it finds most of the work done; a file that
// cannot be opened, or a system that cannot start it, is passed over.
void StartWritingBack(const std::string& path) noexcept;

// Renames a file, replacing the destination at once; a failure is a runtime
// error. The file must be a regular one: a symlink at `from` is refused as
// the opening refuses it. A symlink at `to` is replaced, never followed.
void RenameFile(const std::string& from, const std::string& to);

// Moves whatever the name holds (a symlink itself, never what it leads to;
// a FIFO or a directory unopened) to a name in a folder just made for it:
// for putting files aside whole, whatever they turned out to be. A failure
// is a runtime error.
void MoveEntry(const std::string& from, const std::string& to);

// Creates a directory; false when something of that name exists already,
// any other failure is a runtime error.
bool MakeDirectory(const std::string& path);

// Forces a directory's entries (renames, new files) to the disk. File systems
// that cannot do so for a directory are let be.
void FlushDirectory(const std::string& dir);

// Removes a directory if it is there and empty, for clearing up after a
// failure; never throws.
void RemoveEmptyDirectoryQuietly(const std::string& path) noexcept;

// Removes a file if it is there, for clearing up after a failure; never throws.
void RemoveFileQuietly(const std::string& path) noexcept;

// Deletes the file; a failure is a runtime error.
void DeleteFile(const std::string& path);

// The current directory with a trailing separator: the directory every data
// file is looked for in. Any length works.
std::string CurrentDataDirectory();

}  // namespace vartomel
