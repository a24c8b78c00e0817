// The tests as cards of report.html: each test's picture and the features
// that tell it apart.
#pragma once

#include <filesystem>
#include <string>

#include "proof_record.h"

// A card per test of the record; the pictures of small tests are drawn from
// `testsDir`'s NNN.dat and NNN.ans. Throws std::runtime_error naming a test
// whose files cannot be read.
std::string testCards(const ProofRecord& record, const std::filesystem::path& testsDir);
