// What the preparation proved of its tests, as sections of report.html: the
// validator on bad files, the bound coverage, and every test with its
// picture.
#pragma once

#include <filesystem>
#include <vector>

#include "proof_record.h"
#include "report_page.h"

// Throws std::runtime_error naming a test whose files cannot be read.
std::vector<ReportSection> proofSections(const ProofRecord& record,
                                         const std::filesystem::path& testsDir);
