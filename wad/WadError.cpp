/*
 * Turns failures into the fixed texts the user sees and throws them as EWadError. System error
 * codes map through FailureOfSystemCode: 2 to 5 get failures of their own, and any other code
 * becomes IoError. FailSystem keeps the code, so only an IoError message shows the number.
 * ErrorReportText finishes a message for the standard report.
 */
#include "WadError.h"

namespace wad {

std::string FailureMessage(TFailure failure, int systemCode) {
    switch (failure) {
        case TFailure::ReadBeyondEnd: return "Read beyond end of file";
        case TFailure::DiskFull: return "Disk full";
        case TFailure::FileNotFound: return "File not found";
        case TFailure::InvalidFilename: return "Invalid filename";
        case TFailure::TooManyOpenFiles: return "Too many open files";
        case TFailure::AccessDenied: return "File access denied";
        case TFailure::IoError: return "I/O error " + std::to_string(systemCode);
        case TFailure::IntegerOverflow: return "Integer overflow";
        case TFailure::RangeCheck: return "Range check error";
        case TFailure::DivisionByZero: return "Floating point division by zero";
        case TFailure::InvalidOperation: return "Invalid floating point operation";
        case TFailure::OutOfMemory: return "Out of memory";
    }
    // Reached only for a value outside the named cases, which then reads as a generic I/O error.
    return "I/O error " + std::to_string(systemCode);
}

TFailure FailureOfSystemCode(int code) {
    switch (code) {
        case 2: return TFailure::FileNotFound;
        case 3: return TFailure::InvalidFilename;
        case 4: return TFailure::TooManyOpenFiles;
        case 5: return TFailure::AccessDenied;
        default: return TFailure::IoError;
    }
}

EWadError::EWadError(TFailure failure, std::string where, int systemCode)
    : Failure_(failure),
      SystemCode_(systemCode),
      Message_(FailureMessage(failure, systemCode)),
      Where_(std::move(where)) {}

void EWadError::AddWhere(const std::string& outer) {
    // Outer context goes in front: a Where of "command 3" given "animation 12" becomes "animation
    // 12, command 3".
    Where_ = Where_.empty() ? outer : outer + ", " + Where_;
}

void Fail(TFailure failure, std::string where) { throw EWadError(failure, std::move(where)); }

void FailSystem(int systemCode, std::string where) {
    throw EWadError(FailureOfSystemCode(systemCode), std::move(where), systemCode);
}

std::string ErrorReportText(const std::string& message) {
    // The comparison is on unsigned bytes. "Disk full" ends in 'l', which sorts after '.', so it
    // becomes "Disk full.". A message ending in '.' or ')' stays as it is, and so does an empty
    // one.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > static_cast<unsigned char>('.'))
        return message + ".";
    return message;
}

}  // namespace wad
