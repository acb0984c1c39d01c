// SPDX-License-Identifier: MIT
#include "texttranscript.h"
#include "transcriptbox.h"

std::string TextTranscript::text() const
{
    return m_box->contents().toStdString();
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
    m_box->appendContents(QString::fromStdString(piece));
}
