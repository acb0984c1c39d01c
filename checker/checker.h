// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <vector>

// What Oracle would refuse in the line Add to statement would add.
struct Finding {
    std::string code;     // "ORA-00972"
    std::string subject;  // the name or value concerned, as written in the text
    std::string sentence; // one short sentence for the user, ending with the code in parentheses
};

// `box` is the text box's whole text (UTF-8; lines end in CR LF, LF or CR),
// `pending` the text Add to statement would add as its next line. Returns, in
// the order of the text, what Oracle would refuse in `pending`, judged with the
// statement it joins and the statements before it in the box.
//
// Only what can be shown is said: text the checker cannot read, names it cannot
// classify, and objects outside the box (tables it does not define) give nothing.
// Earlier statements count only when the checker finds them complete and
// faultless, that is when running the box in an empty schema creates them.
std::vector<Finding> refusals(std::string_view box, std::string_view pending);
