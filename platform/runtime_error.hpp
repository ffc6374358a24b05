#pragma once
// The one way a run ends on a failure it cannot recover from: a failing file
// operation, an allocation, or damaged world data. It is thrown where the
// failure happens and caught only in main (and by tests); main restores the
// terminal, prints the message to stderr and exits with the error number.

#include <stdexcept>
#include <string>

namespace vartomel {

// Error numbers, as the DOS run-time library reported them.
enum RuntimeErrorNumber : int {
    kFileNotFound = 2,
    kPathNotFound = 3,
    kAccessDenied = 5,
    kDiskReadError = 100,  // also a short read: a record beyond the end of its file
    kDiskWriteError = 101,
    kRangeCheckError = 201,  // a number from a world file used as an index outside its table
    kHeapOverflow = 203,     // an allocation that could not be satisfied
};

class RuntimeError : public std::runtime_error {
  public:
    RuntimeError(int number, std::string operation, std::string file, std::string detail = {});

    int Number() const { return number_; }
    const std::string& Operation() const { return operation_; }
    const std::string& File() const { return file_; }

  private:
    int number_;
    std::string operation_;
    std::string file_;
};

// A short English name of an error number ("file not found").
const char* RuntimeErrorName(int number);

// The error number for an errno value set by a failing open, read, write or delete.
int RuntimeErrorFromErrno(int errnoValue, int fallback);

}  // namespace vartomel
