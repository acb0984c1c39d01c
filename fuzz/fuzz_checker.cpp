// SPDX-License-Identifier: MIT
// Feeds the checker any box and any pending line: the input up to its first
// NUL byte is the box, the rest the line. Besides never crashing or hanging,
// what it says must be about the line, well formed, and the same every time.
#include "checker.h"
#include "invariant.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

bool same(const std::vector<Finding> &a, const std::vector<Finding> &b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].code != b[i].code || a[i].subject != b[i].subject || a[i].sentence != b[i].sentence)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *bytes, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char *>(bytes), size);
    const std::size_t split = input.find('\0');
    const std::string_view box = input.substr(0, split);
    const std::string_view pending = split == std::string_view::npos ? std::string_view() : input.substr(split + 1);

    try {
        const std::vector<Finding> found = refusals(box, pending);
        require(same(found, refusals(box, pending)), "the same text gives the same findings");
        if (pending.empty())
            require(found.empty(), "nothing pending, nothing said");
        for (const Finding &f : found) {
            require(f.code.size() == 9 && f.code.compare(0, 4, "ORA-") == 0, "a code is ORA- and five digits");
            require(!f.subject.empty(), "a finding names its subject");
            // A list of referenced columns is joined with ", "; any other subject stands in the line as written.
            require(pending.find(f.subject) != std::string_view::npos ||
                        (f.code == "ORA-02270" && f.subject.find(", ") != std::string::npos),
                    "a finding is about the line to be added");
            const std::string end = "(" + f.code + ").";
            require(f.sentence.size() > end.size() &&
                        f.sentence.compare(f.sentence.size() - end.size(), end.size(), end) == 0,
                    "a sentence ends with its code");
        }
        for (std::size_t i = 0; i < found.size(); ++i)
            for (std::size_t j = 0; j < i; ++j)
                require(!same({found[i]}, {found[j]}), "a finding is said once");
    } catch (...) {
        fail("the checker threw");
    }
    return 0;
}
