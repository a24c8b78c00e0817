// Where a prepared problem directory goes. It is written into a staging
// folder beside the target and takes the target's place only once every
// step has passed; a run that fails after it is complete keeps it aside for
// inspection, and the previous directory stays as it was throughout.
#pragma once

#include <filesystem>
#include <string>

#include "scratch_dir.h"

// The staging folders of `target` are named TARGET.tmp-XXXXXX.
std::string stagingName(const std::filesystem::path& target);

// Makes `staging` readable to ejudge, which runs as another user.
void openToReaders(const ScratchDir& staging);

// Removes the staging folders that killed runs left beside `target`. Only
// the holder of the target's OutputLock may call it.
void removeLeftovers(const std::filesystem::path& target);

// Puts the staged folder in the target's place (in one step where the file
// system allows it) and removes what an earlier failed run kept aside.
void install(ScratchDir& staging, const std::filesystem::path& target);

// Moves the staged folder to TARGET.failed, in place of an older one there,
// and returns that path.
std::filesystem::path keepAside(ScratchDir& staging, const std::filesystem::path& target);
