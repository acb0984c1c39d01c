// SPDX-License-Identifier: MIT
#pragma once

#include <cstdio>
#include <cstdlib>

// What the fuzz targets check: a broken invariant ends the run with its name.
[[noreturn]] inline void fail(const char *what)
{
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

inline void require(bool condition, const char *what)
{
    if (!condition)
        fail(what);
}
