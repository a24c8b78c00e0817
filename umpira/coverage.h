// Bound coverage: which values a validator's reads meet, so that a setter
// sees which ends of the format's ranges the tests reach.
//
// A ranged reader given a label as its fourth argument records, while
// recording is on, the least and the most value read under that label and
// the widest range asked: the least low end and the greatest high end (a
// range that moves from read to read, as r's low end l + 1, is widened). The
// name before the label still makes the messages, so a label changes no
// message and no verdict. Reads without a label are never recorded and cost
// nothing more; a labelled read costs one test of a flag while recording is
// off. A label is one word, read either as integers or as doubles (a label
// read both ways ends the run as a failure); a NaN, which passes every
// range, is not recorded.
//
//   int main(int argc, char* argv[]) {
//     registerValidation();
//     if (const char* file = umpira::coverageFileArgument(argc, argv))
//       umpira::recordCoverage(file);
//     const int n = inputStream.readInt(1, 100000, "", umpira::Label("n"));
//     ...
//     umpira::writeCoverage();  // nothing unless recording
//   }
//
// The file has one line per label, in the order of the label's first read,
// "LABEL MIN MAX LOW HIGH", each ended by LF: integers in decimal, doubles in
// the shortest form that reads back as the same value. It is written only by
// writeCoverage, in one step (a failed run leaves what was there), so a run
// that ends by a rejection writes none; a file that cannot be written ends
// the run as a failure, "Can not write coverage file \"FILE\"".
#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "numbers.h"
#include "outcome.h"
#include "platform.h"
#include "stream.h"

namespace umpira {

// The name of a value for the bound coverage only. The text must outlive the
// read (a literal does).
struct Label {
  explicit constexpr Label(const char* word) : text(word) {}
  const char* text;
};

namespace detail {

template <typename T>
struct Bounds {
  T least, most;  // the values read
  T low, high;    // the widest range asked
  void widen(T value, T min, T max) {
    if (value < least) least = value;
    if (value > most) most = value;
    if (min < low) low = min;
    if (max > high) high = max;
  }
};

struct LabelBounds {
  std::string label;
  std::variant<Bounds<long long>, Bounds<double>> bounds;
};

struct CoverageRecord {
  bool on = false;
  std::string file;
  std::vector<LabelBounds> labels;  // in the order of the first read
};

inline CoverageRecord coverage;

[[noreturn]] UMPIRA_COLD inline void failMixedLabel(const std::string& label) {
  finish(Fail, "Label " + label + " is read both as an integer and as a double");
}

// Kept out of line, as the failures are, so that the readers stay small
// where nothing is recorded.
template <typename T>
UMPIRA_COLD void recordBounds(Label label, T value, T min, T max) {
  if constexpr (std::is_floating_point_v<T>)
    if (std::isnan(value)) return;
  for (LabelBounds& known : coverage.labels) {
    if (known.label != label.text) continue;
    Bounds<T>* bounds = std::get_if<Bounds<T>>(&known.bounds);
    if (bounds == nullptr) failMixedLabel(known.label);
    return bounds->widen(value, min, max);
  }
  coverage.labels.push_back({label.text, Bounds<T>{value, value, min, max}});
}

// The recording hook of the labelled readers, kept apart from the reading.
template <typename T>
inline void noteRead(Label label, T value, T min, T max) {
  if (coverage.on) recordBounds(label, value, min, max);
}

inline std::string boundText(long long value) {
  return std::to_string(value);
}

// The fewest significant digits that read back as the same double.
inline std::string boundText(double value) {
  char text[40];
  for (int digits = 1;; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    if (digits >= 17 || std::strtod(text, nullptr) == value) return text;
  }
}

inline std::string coverageText() {
  std::string text;
  for (const LabelBounds& known : coverage.labels)
    std::visit(
        [&](const auto& b) {
          text += known.label + " " + boundText(b.least) + " " + boundText(b.most) + " " +
                  boundText(b.low) + " " + boundText(b.high) + "\n";
        },
        known.bounds);
  return text;
}

// Writes `text` to `path` in full and closes it; false on any failure.
inline bool writeWhole(const std::string& path, const std::string& text) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  const bool flushed = std::fflush(file) == 0;
  return std::fclose(file) == 0 && written && flushed;
}

// A plain file (or a new one) is replaced in one step by a finished copy,
// so a failed run leaves what was there; a link, a device or a pipe is
// written through.
inline bool replaceWith(const std::string& path, const std::string& text) {
  if (platform::isSpecialFile(path.c_str())) return writeWhole(path, text);
  const std::string partial = path + ".partial";
  if (writeWhole(partial, text) && platform::replaceFile(partial.c_str(), path.c_str()))
    return true;
  std::remove(partial.c_str());
  return false;
}

}  // namespace detail

// The FILE of "--coverage FILE" among the arguments, or nullptr when the
// command line does not ask for coverage.
inline const char* coverageFileArgument(int argc, char* argv[]) {
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--coverage") == 0) return argv[i + 1];
  return nullptr;
}

// Turns recording on; writeCoverage writes what was recorded to `file`.
inline void recordCoverage(const std::string& file) {
  detail::coverage.on = true;
  detail::coverage.file = file;
}

// Writes the file when recording is on, and nothing otherwise. A file that
// cannot be written in full ends the run as a failure.
inline void writeCoverage() {
  if (!detail::coverage.on) return;
  if (!detail::replaceWith(detail::coverage.file, detail::coverageText()))
    finish(Fail, "Can not write coverage file \"" + detail::coverage.file + "\"");
}

}  // namespace umpira

inline int InStream::readInt(int min, int max, const std::string& name, umpira::Label label) {
  const int value = readInt(min, max, name);
  umpira::detail::noteRead<long long>(label, value, min, max);
  return value;
}

inline long long InStream::readLong(long long min, long long max, const std::string& name,
                                    umpira::Label label) {
  const long long value = readLong(min, max, name);
  umpira::detail::noteRead(label, value, min, max);
  return value;
}

inline double InStream::readDouble(double min, double max, const std::string& name,
                                   umpira::Label label) {
  const double value = readDouble(min, max, name);
  umpira::detail::noteRead(label, value, min, max);
  return value;
}
