// Whole files as text: read at once, and written so that a short write, a
// full disk or a failed close is an error rather than a shorter file.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

// Every byte of `file`; throws std::runtime_error naming it when it cannot be read.
std::string readFileText(const std::filesystem::path& file);

// The same, or nothing when the file cannot be opened.
std::optional<std::string> readFileTextIfAny(const std::filesystem::path& file);

// Replaces `file` with exactly `text`; throws std::runtime_error naming the
// file when any byte does not reach it (the write, the flush or the close).
void writeFileText(const std::filesystem::path& file, const std::string& text);
