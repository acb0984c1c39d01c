// SPDX-License-Identifier: MIT
#include "checker.h"
#include "checks.h"
#include "source.h"
#include "statement.h"

// Runs box and pending text through one Source, with Checks gathering the findings.
std::vector<Finding> refusals(std::string_view box, std::string_view pending)
{
    if (pending.empty())
        return {};
    Source source(box, pending);
    Checks checks;
    readstatements(source, checks);
    // Asked only after the reading; discards any findings already gathered.
    if (source.swallowed())
        return {};
    return std::move(checks.findings);
}
