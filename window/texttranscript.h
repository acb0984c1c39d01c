// SPDX-License-Identifier: MIT
#pragma once

#include "transcript.h"

class TranscriptBox;

// The composer's Transcript over the window's text box.
class TextTranscript : public Transcript {
public:
    explicit TextTranscript(TranscriptBox *box) : m_box(box) {}

    std::string text() const override;
    void settext(const std::string &text) override;
    bool isempty() const override;
    void append(const std::string &piece) override;

private:
    TranscriptBox *m_box;
};
