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

// Text that should have been a number but is not.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};
