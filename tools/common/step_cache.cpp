/*
 * Stores step results as text records in one folder and copies of files in another, each entry
 * named by a SHA-256. A lookup hashes the key's text to find the record, and parseRecord accepts
 * it only if the closing digest and the whole key match. Entries written, found or restored are
 * put in used_, and dropUnused deletes the others, so it belongs after the run's last use of the
 * cache. mutex_ covers only the two tables and that final sweep; files are hashed outside it,
 * under a once_flag for each path.
 */
#include "step_cache.h"

#include <unistd.h>

#include <atomic>

#include "char_escapes.h"
#include "file_text.h"
#include "sha256.h"

namespace fs = std::filesystem;

namespace {

const char kRecordsFolder[] = "steps";
const char kFilesFolder[] = "files";
const char kKeyEnd[] = "--\n";
const char kDigestLine[] = "digest ";

// A name or a value as one word of a line: backslashes, blanks and line
// ends written as escapes.
std::string escaped(const std::string& value) {
  return withEscapes(value, {{'\\', "\\\\"}, {'\n', "\\n"}, {' ', "\\s"}});
}

std::string unescaped(const std::string& text) {
  std::string value;
  for (size_t i = 0; i < text.size(); ++i) {
    // An unknown escape yields its second character, which is also how a doubled backslash becomes
    // one; a lone backslash at the end stays.
    if (text[i] == '\\' && i + 1 < text.size()) {
      ++i;
      value += text[i] == 'n' ? '\n' : text[i] == 's' ? ' ' : text[i];
    } else {
      value += text[i];
    }
  }
  return value;
}

std::string recordText(const StepKey& key, const StepResult& result) {
  std::string text = key.text() + kKeyEnd;
  for (const auto& [name, value] : result) text += escaped(name) + " " + escaped(value) + "\n";
  return text + kDigestLine + sha256Hex(text) + "\n";
}

// The results of a record written for `key`, or nothing when it is not one.
std::optional<StepResult> parseRecord(const std::string& text, const StepKey& key) {
  // The last match is taken because a result named "digest" writes a line that starts the same
  // way. Empty text finds no match, so back() is not reached on it.
  const size_t last = text.rfind(kDigestLine);
  if (last == std::string::npos || text.back() != '\n') return std::nullopt;
  const std::string body = text.substr(0, last);
  if (text.compare(last, std::string::npos, kDigestLine + sha256Hex(body) + "\n") != 0)
    return std::nullopt;
  const std::string head = key.text() + kKeyEnd;
  // The head includes the end marker, so a record whose key merely begins with this key's lines
  // does not match.
  if (body.compare(0, head.size(), head) != 0) return std::nullopt;
  StepResult result;
  for (size_t at = head.size(); at < body.size();) {
    const size_t end = body.find('\n', at);
    const std::string line = body.substr(at, end - at);
    // Blanks inside a name are escaped, so the first blank ends the name: "a\sb c" is name "a b",
    // value "c".
    const size_t space = line.find(' ');
    if (space == std::string::npos) return std::nullopt;
    result[unescaped(line.substr(0, space))] = unescaped(line.substr(space + 1));
    at = end + 1;
  }
  return result;
}

bool isTemporary(const fs::path& entry) {
  return entry.filename().string().rfind(".tmp-", 0) == 0;
}

}  // namespace

StepKey& StepKey::add(const std::string& name, const std::string& value) {
  // Lines keep the order of the add calls, so the same inputs added in another order make a
  // different key.
  text_ += escaped(name) + " " + escaped(value) + "\n";
  return *this;
}

StepCache::StepCache(fs::path dir, Mode mode) : dir_(std::move(dir)), mode_(mode) {}

fs::path StepCache::recordPath(const std::string& id) const {
  return dir_ / kRecordsFolder / id;
}

fs::path StepCache::keptPath(const std::string& digest) const {
  return dir_ / kFilesFolder / digest;
}

void StepCache::markUsed(const fs::path& entry) {
  const std::lock_guard<std::mutex> lock(mutex_);
  used_.insert(entry);
}

std::shared_ptr<StepCache::Digest> StepCache::digestEntry(const fs::path& file) {
  const std::lock_guard<std::mutex> lock(mutex_);
  // The lock is held just long enough to find or create the entry; the shared_ptr lets the caller
  // fill it afterwards without blocking other paths.
  std::shared_ptr<Digest>& entry = digests_[file];
  if (!entry) entry = std::make_shared<Digest>();
  return entry;
}

std::string StepCache::fileDigest(const fs::path& file) {
  const std::shared_ptr<Digest> entry = digestEntry(file);
  // If fileSha256 throws, the flag stays unset and the next caller tries again.
  std::call_once(entry->once, [&] { entry->value = fileSha256(file); });
  return entry->value;
}

// What was just written or read whole need not be hashed again.
void StepCache::noteDigest(const fs::path& file, const std::string& digest) {
  const std::shared_ptr<Digest> entry = digestEntry(file);
  // Does nothing when the path already has a digest: the first one stands.
  std::call_once(entry->once, [&] { entry->value = digest; });
}

// A temporary file beside the target, named uniquely among the threads and
// the processes that share the cache, then renamed over it in one step.
void StepCache::writeInPlace(const fs::path& target, const std::string& bytes) {
  static std::atomic<unsigned long> written{0};
  fs::create_directories(target.parent_path());
  // Being in the target's own folder keeps the rename within one file system, where it can replace
  // the target in one step.
  const fs::path temporary =
      target.parent_path() / (".tmp-" + std::to_string(getpid()) + "-" + std::to_string(written++));
  try {
    writeFileText(temporary, bytes);
    fs::rename(temporary, target);
  } catch (...) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    throw;
  }
  markUsed(target);
}

std::optional<StepResult> StepCache::find(const StepKey& key) {
  // Redo is honoured here alone; restoreFile and the writing methods do not look at the mode.
  if (mode_ == Mode::Redo) return std::nullopt;
  const fs::path record = recordPath(sha256Hex(key.text()));
  const auto text = readFileTextIfAny(record);
  if (!text) return std::nullopt;
  auto result = parseRecord(*text, key);
  // Marks the record but not the files its results may name: those are marked by restoreFile or
  // keepFile.
  if (result) markUsed(record);
  return result;
}

void StepCache::remember(const StepKey& key, const StepResult& result) {
  writeInPlace(recordPath(sha256Hex(key.text())), recordText(key, result));
}

void StepCache::forget(const StepKey& key) {
  const fs::path record = recordPath(sha256Hex(key.text()));
  std::error_code none;
  fs::remove(record, none);
  const std::lock_guard<std::mutex> lock(mutex_);
  used_.erase(record);
}

std::string StepCache::keepFile(const fs::path& file) {
  // The digest and the copy come from the same read, so the kept name fits the kept bytes even if
  // the file changes meanwhile.
  const std::string bytes = readFileText(file);
  const std::string digest = sha256Hex(bytes);
  writeInPlace(keptPath(digest), bytes);
  noteDigest(file, digest);
  return digest;
}

bool StepCache::restoreFile(const std::string& digest, const fs::path& target) {
  const fs::path kept = keptPath(digest);
  const auto bytes = readFileTextIfAny(kept);
  // Checked before the target is opened, so a damaged copy leaves the target untouched.
  if (!bytes || sha256Hex(*bytes) != digest) return false;
  writeFileText(target, *bytes);
  markUsed(kept);
  noteDigest(target, digest);
  return true;
}

void StepCache::dropUnused() {
  const std::lock_guard<std::mutex> lock(mutex_);
  for (const char* folder : {kRecordsFolder, kFilesFolder}) {
    std::error_code missing;
    // A missing folder gives an empty iteration through the error_code. The iterator builds its
    // paths as dir_ / folder / name, as recordPath and keptPath do, so they can be looked up in
    // used_.
    for (const auto& entry : fs::directory_iterator(dir_ / folder, missing))
      if (isTemporary(entry.path()) || used_.count(entry.path()) == 0) fs::remove(entry.path());
  }
}
