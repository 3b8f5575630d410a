// The exception classes of the form layer. Anything a handler throws that
// derives from Exception is shown to the user with its Message().
#pragma once

#include <exception>
#include <string>

class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}
    const std::string& Message() const { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

// Ends an event handler without a message: the message loop shows nothing for
// it. Raised when the work a handler waits for was given up because the
// program is ending.
class EAbort : public Exception {
public:
    EAbort() : Exception("") {}
};

// Text that should have been a number but is not.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};
