// A tool's command line: a table of its options, each with its help text,
// that reads argv into the tool's settings and prints the usage text, so
// that the two cannot drift apart.
#pragma once

#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "number_text.h"

// What an option's handler throws for a value it cannot use.
struct UsageError : std::runtime_error {
  explicit UsageError(const std::string& message) : std::runtime_error(message) {}
};

// A handler that stores an option's value, as it is, into `target` (a path,
// a text).
template <typename Target>
std::function<void(const std::string&)> storeInto(Target& target) {
  return [&target](const std::string& value) { target = value; };
}

class OptionTable {
 public:
  // `program` names the tool in messages ("judge_solutions: ..."); `intro`
  // is the usage text above the options, `outro` the text below them;
  // `usageStatus` the exit status for a command line it cannot use.
  OptionTable(std::string program, std::string intro, std::string outro, int usageStatus);

  // Each option's help may run over several lines, separated by "\n"; the
  // table lines them up. Options are listed in the order they are added.

  // --NAME, which calls `apply`.
  void flag(const std::string& name, const std::string& help, std::function<void()> apply);
  // --NAME VALUE, which calls `apply(VALUE)`; `apply` throws UsageError for a
  // value it cannot use.
  void value(const std::string& name, const std::string& valueName, const std::string& help,
             std::function<void(const std::string&)> apply);
  // --NAME N, a whole number from 1 to `most` stored into `target`.
  template <typename Int>
  void number(const std::string& name, const std::string& valueName, const std::string& help,
              Int& target, long long most = std::numeric_limits<Int>::max()) {
    value(name, valueName, help, [name, &target, most](const std::string& text) {
      target = static_cast<Int>(positiveNumberOf(name, text, most));
    });
  }

  // The one operand of a tool that takes one (a word not starting with '-',
  // anywhere among the options), passed to `apply`; without it the command
  // line is refused with `missing` as the message.
  void operand(const std::string& missing, std::function<void(const std::string&)> apply);

  // Applies the options of argv[1..] in their order. --help prints the
  // usage text and exits with 0; anything it cannot use is told on
  // standard error ("PROGRAM: MESSAGE", then "Try --help.") and ends the
  // program with the usage status.
  void parse(int argc, char** argv) const;

  std::string usageText() const;

  // Ends the program as for a command line it cannot use.
  [[noreturn]] void usageError(const std::string& message) const;

  // `text` as a number from 1 to `most`, or UsageError naming the option.
  static long long positiveNumberOf(const std::string& option, const std::string& text,
                                    long long most);

 private:
  struct Option {
    std::string name;       // "--jobs"
    std::string valueName;  // "N", or "" for a flag
    std::string help;
    std::function<void(const std::string&)> apply;
  };

  std::string program_, intro_, outro_;
  int usageStatus_;
  std::vector<Option> options_;
  std::string operandMissing_;
  std::function<void(const std::string&)> operand_;
};
