// umpira: judging-support library. A checker, validator or generator needs
// only this header; everything is defined inline, so a one-file program links
// without a library.
#pragma once

#include "stream.h"
