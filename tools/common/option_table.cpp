/*
 * Keeps a tool's options as rows of name, value name, help and handler, from which parse and
 * usageText both work. The tool registers its rows, and its operand if it takes one, before
 * calling parse, which runs the handlers in command-line order. A handler signals an unusable
 * value by throwing UsageError, which parse turns into a message on standard error and an exit
 * with usageStatus_.
 */
#include "option_table.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

const char kHelpOption[] = "--help";

}  // namespace

OptionTable::OptionTable(std::string program, std::string intro, std::string outro, int usageStatus)
    : program_(std::move(program)),
      intro_(std::move(intro)),
      outro_(std::move(outro)),
      usageStatus_(usageStatus) {}

void OptionTable::flag(const std::string& name, const std::string& help,
                       std::function<void()> apply) {
  // The empty value name is what marks a flag for parse; the wrapper drops the empty string it is
  // then called with.
  options_.push_back({name, "", help, [apply](const std::string&) { apply(); }});
}

void OptionTable::value(const std::string& name, const std::string& valueName,
                        const std::string& help, std::function<void(const std::string&)> apply) {
  options_.push_back({name, valueName, help, std::move(apply)});
}

void OptionTable::operand(const std::string& missing,
                          std::function<void(const std::string&)> apply) {
  operandMissing_ = missing;
  operand_ = std::move(apply);
}

void OptionTable::parse(int argc, char** argv) const {
  bool operandSeen = false;
  for (int i = 1; i < argc; ++i) {
    const std::string given = argv[i];
    // Options before --help have already been applied by now, and an unusable word before it ends
    // the program first.
    if (given == kHelpOption) {
      std::fputs(usageText().c_str(), stdout);
      std::exit(0);
    }
    // Only the first word without a dash is the operand; a second one is looked up as an option.
    if (operand_ && !operandSeen && !given.empty() && given[0] != '-') {
      operandSeen = true;
      operand_(given);
      continue;
    }
    const auto option = std::find_if(options_.begin(), options_.end(),
                                     [&](const Option& o) { return o.name == given; });
    if (option == options_.end()) usageError("unknown option " + given);
    if (!option->valueName.empty() && i + 1 >= argc) usageError(given + " needs a value");
    try {
      // The next word is taken whatever it looks like, so a --help right after an option with a
      // value becomes that value.
      option->apply(option->valueName.empty() ? "" : argv[++i]);
    } catch (const UsageError& e) {
      usageError(e.what());
    }
  }
  if (operand_ && !operandSeen) usageError(operandMissing_);
}

std::string OptionTable::usageText() const {
  auto head = [](const Option& o) {
    return o.valueName.empty() ? o.name : o.name + " " + o.valueName;
  };
  size_t width = std::string(kHelpOption).size();
  for (const Option& o : options_) width = std::max(width, head(o).size());
  // Continuation lines start under the help column: with --help as the longest head, width is 6
  // and the indent 10.
  const std::string indent(2 + width + 2, ' ');
  auto line = [&](const std::string& optionHead, const std::string& help) {
    std::string text = "  " + optionHead + std::string(width + 2 - optionHead.size(), ' ');
    for (char c : help) text += c == '\n' ? "\n" + indent : std::string(1, c);
    return text + "\n";
  };
  std::string text = intro_;
  for (const Option& o : options_) text += line(head(o), o.help);
  text += line(kHelpOption, "show this text");
  return text + outro_;
}

void OptionTable::usageError(const std::string& message) const {
  std::fprintf(stderr, "%s: %s\nTry --help.\n", program_.c_str(), message.c_str());
  std::exit(usageStatus_);
}

long long OptionTable::positiveNumberOf(const std::string& option, const std::string& text,
                                        long long most) {
  const auto value = parseWholeNumber(text, 1, most);
  if (!value) throw UsageError(option + " needs a positive number, not " + text);
  return *value;
}
