// The one kind of failure the preparation reports: a message for the setter,
// after which nothing of the new problem directory is kept.
#pragma once

#include <stdexcept>
#include <string>

struct PrepareError : std::runtime_error {
  explicit PrepareError(const std::string& message) : std::runtime_error(message) {}
};
