// SPDX-License-Identifier: MIT
#pragma once

#include <string>

// The text box the statement grows in. Lines are separated by CR LF.
class Transcript {
public:
    virtual ~Transcript() = default;

    virtual std::string text() const = 0;
    virtual void settext(const std::string &text) = 0;

    // A view over a large document overrides these two so that adding a line
    // need not copy the whole text out and back; the result must be the same.
    virtual bool isempty() const { return text().empty(); }
    virtual void append(const std::string &piece) { settext(text() + piece); }
};
