// Numbers as the tools read them from command lines, plans, problem.cfg and
// the valuer: plain decimal digits with nothing around them, and ejudge's
// memory sizes.
#pragma once

#include <optional>
#include <string_view>

// The number `text` writes in decimal digits (after a '-' when `min` is
// negative), within min..max; nothing for any other text.
std::optional<long long> parseWholeNumber(std::string_view text, long long min, long long max);

// An ejudge memory size in bytes: a positive number, alone or followed by K,
// M or G (binary units), such as "256M", "65536K" or "1G"; nothing otherwise.
std::optional<long long> parseMemorySize(std::string_view text);
