// umpira: judging-support library. A checker, validator or generator needs
// only this header; everything is defined inline, so a one-file program links
// without a library.
#pragma once

// Standard headers that mention rand and srand come before the guards below.
#include <algorithm>
#include <cstdlib>
#include <random>

#include "coverage.h"
#include "expect.h"
#include "numbers.h"
#include "outcome.h"
#include "pattern.h"
#include "random.h"
#include "registration.h"
#include "stream.h"

// Generators draw from rnd only: the platform's generator ends the run.
#define srand(seed) ::umpira::detail::refuseSrand(seed)
#define rand() ::umpira::detail::refuseRand()
