/*
 * Gives failures their number and their text: RuntimeErrorFromErrno turns a system error into a
 * runtime error number, and RuntimeError joins number, operation, file and detail into its
 * message.
 */
#include "platform/runtime_error.hpp"

#include <cerrno>

namespace vartomel {

namespace {

// An empty file or detail leaves its part out. With all four the text reads: runtime error 5
// (access denied) in read of a.dta: file not open.
std::string Describe(int number, const std::string& operation, const std::string& file,
                     const std::string& detail) {
    std::string text = "runtime error " + std::to_string(number) + " (" + RuntimeErrorName(number) +
                       ") in " + operation;
    if (!file.empty()) text += " of " + file;
    if (!detail.empty()) text += ": " + detail;
    return text;
}

}  // namespace

RuntimeError::RuntimeError(int number, std::string operation, std::string file, std::string detail)
    : std::runtime_error(Describe(number, operation, file, detail)),
      number_(number),
      operation_(std::move(operation)),
      file_(std::move(file)) {}

const char* RuntimeErrorName(int number) {
    switch (number) {
        case kFileNotFound:
            return "file not found";
        case kPathNotFound:
            return "path not found";
        case kAccessDenied:
            return "access denied";
        case kDiskReadError:
            return "disk read error";
        case kDiskWriteError:
            return "disk write error";
        case kRangeCheckError:
            return "range check error";
        case kHeapOverflow:
            return "heap overflow";
        default:
            return "error";
    }
}

int RuntimeErrorFromErrno(int errnoValue, int fallback) {
    switch (errnoValue) {
        case ENOENT:
            return kFileNotFound;
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP:
            return kPathNotFound;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
        case ETXTBSY:
            return kAccessDenied;
        case ENOMEM:
            return kHeapOverflow;
        // The caller's fallback decides here: EIO becomes kDiskReadError in ReadBlock but
        // kAccessDenied in Delete.
        default:
            return fallback;
    }
}

}  // namespace vartomel
