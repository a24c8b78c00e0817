// The proof record as sections of report.md.
#pragma once

#include <string>

#include "proof_record.h"

// "## The validator on bad files" with every file and its verdict.
std::string proofMarkdown(const ProofRecord& record);
