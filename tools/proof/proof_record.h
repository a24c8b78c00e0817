// What the preparation proved of its tests, kept beside them as "proof.txt"
// in the problem directory: plain text, one fact a line, so that the judge
// can put it in its reports and a setter can read or diff it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "coverage.h"
#include "test_features.h"
#include "validator_trial.h"

struct ProofRecord {
  std::vector<NamedRange> groups;  // the plan's groups, in test order
  ValidatorTrial validator;
  std::vector<std::optional<TestCoverage>> coverage;  // test t at t - 1
  std::vector<TestFeatures> features;                 // test t at t - 1

  // The coverage by group, then over every test.
  std::vector<CoverageGroup> coverageGroups() const { return coverageByGroup(coverage, groups); }
};

constexpr const char* kProofRecordName = "proof.txt";

std::string proofRecordText(const ProofRecord& record);

// Throws std::runtime_error naming the line it cannot read.
ProofRecord proofRecordFromText(const std::string& text);

// The record in `problemDir`, or nothing when it has none.
std::optional<ProofRecord> loadProofRecord(const std::filesystem::path& problemDir);
