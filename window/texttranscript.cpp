// SPDX-License-Identifier: MIT
#include "texttranscript.h"
#include "transcriptbox.h"
#include "utf8.h"

std::string TextTranscript::text() const
{
    // Plain toStdString would turn a lone surrogate into '?', hiding the loss.
    return toUtf8(m_box->contents());
}

void TextTranscript::settext(const std::string &text)
{
    m_box->setContents(QString::fromStdString(text));
}

bool TextTranscript::isempty() const
{
    return m_box->isEmpty();
}

void TextTranscript::append(const std::string &piece)
{
    // An empty piece leaves the text, caret and undo stack untouched.
    m_box->appendContents(QString::fromStdString(piece));
}
