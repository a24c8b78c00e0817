// Whole files read and written as bytes.
#pragma once

#include <filesystem>
#include <string>

// Every byte of `file`; "" for a file that cannot be read.
std::string readText(const std::filesystem::path& file);

// Replaces `file` with `text`; throws PrepareError when a write or the close fails.
void writeText(const std::filesystem::path& file, const std::string& text);
