// The one failure type of the tool. Its message is always one of the fixed
// texts the user sees; `Where` optionally names the broken record for tools
// that can print more than the message.
#pragma once

#include <exception>
#include <string>

namespace wad {

enum class TFailure {
    ReadBeyondEnd,      // "Read beyond end of file"
    DiskFull,           // "Disk full"
    FileNotFound,       // system error code 2
    InvalidFilename,    // system error code 3
    TooManyOpenFiles,   // system error code 4
    AccessDenied,       // system error code 5
    IoError,            // any other system error code
    IntegerOverflow,    // "Integer overflow"
    RangeCheck,         // "Range check error"
    DivisionByZero,     // "Floating point division by zero"
    InvalidOperation,   // "Invalid floating point operation"
    OutOfMemory,        // "Out of memory"
};

class EWadError : public std::exception {
public:
    explicit EWadError(TFailure failure, std::string where = {}, int systemCode = 0);

    TFailure Failure() const noexcept { return Failure_; }
    int SystemCode() const noexcept { return SystemCode_; }
    const std::string& Message() const noexcept { return Message_; }
    const std::string& Where() const noexcept { return Where_; }
    const char* what() const noexcept override { return Message_.c_str(); }

    // Adds context on the way out, innermost first: "animation 12, command 3".
    void AddWhere(const std::string& outer);

private:
    TFailure Failure_;
    int SystemCode_;
    std::string Message_;
    std::string Where_;
};

// The fixed text of a failure; `systemCode` only matters for IoError.
std::string FailureMessage(TFailure failure, int systemCode = 0);

// The failure a system error code stands for: 2..5 have names of their own.
TFailure FailureOfSystemCode(int code);

[[noreturn]] void Fail(TFailure failure, std::string where = {});
[[noreturn]] void FailSystem(int systemCode, std::string where = {});

// The text of the standard error report: the message, with a full stop added
// when its last character sorts after ".".
std::string ErrorReportText(const std::string& message);

}  // namespace wad
