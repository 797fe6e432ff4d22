#pragma once

#include <stdexcept>
#include <string>

// The device that answered is not a TMV-35. Deliberately not a link error:
// a handler for CTX8::ConnectionError must not take it.
class CompatibilityError : public std::runtime_error {
public:
    explicit CompatibilityError(const std::string& message) : std::runtime_error(message) {}
};
