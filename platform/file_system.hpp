#pragma once
// File operations on whole files by name: the existence test that save, load
// and the unpacking use, deleting, copying, and the current directory.

#include <string>

namespace vartomel {

// True unless a search for the file finds no such file or no such path; any
// other failure of the search counts as present.
bool FileExists(const std::string& path);

// True when the directory part of path names an existing directory.
bool DirectoryOfExists(const std::string& path);

// Makes destination a byte-for-byte copy of source: in the kernel
// (copy_file_range) where the file system offers it, else in blocks of 20000
// bytes; a failure is reported as a read or write of a record file is.
void CopyFileBytes(const std::string& source, const std::string& destination);

// Renames a file, replacing the destination at once; a failure is a runtime error.
void RenameFile(const std::string& from, const std::string& to);

// Creates a directory; false when something of that name exists already,
// any other failure is a runtime error.
bool MakeDirectory(const std::string& path);

// Forces a directory's entries (renames, new files) to the disk. File systems
// that cannot do so for a directory are let be.
void FlushDirectory(const std::string& dir);

// Removes a file if it is there, for clearing up after a failure; never throws.
void RemoveFileQuietly(const std::string& path) noexcept;

// Deletes the file; a failure is a runtime error.
void DeleteFile(const std::string& path);

// The current directory with a trailing separator: the directory every data
// file is looked for in. Any length works.
std::string CurrentDataDirectory();

}  // namespace vartomel
