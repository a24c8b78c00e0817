/*
 * Both functions read through a string stream: extraction skips runs of whitespace, so no word is
 * empty, while getline at commas keeps empty items.
 */
#include "text_words.h"

#include <sstream>

std::vector<std::string> wordsOf(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

std::vector<std::string> commaItems(const std::string& text) {
  std::istringstream list(text);
  std::vector<std::string> items;
  for (std::string item; std::getline(list, item, ',');) items.push_back(item);
  return items;
}
