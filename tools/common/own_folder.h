// Where the running program lies, so that a tool finds the programs built
// beside it.
#pragma once

#include <filesystem>

// The folder of the running program's executable; from argv[0] where the
// system does not tell.
std::filesystem::path ownFolder(const char* argv0);
