// SPDX-License-Identifier: MIT
#include "transcriptlayout.h"
#include "fonts.h"
#include "wrappolicy.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace {

// Beyond this a paragraph keeps its layout's glyphs between paints.
constexpr int longestCheapParagraph = 10000;

} // namespace

TranscriptLayout::TranscriptLayout(QTextDocument *document, QPlainTextEdit *box)
    : QPlainTextDocumentLayout(document), m_box(box)
{
}

// Qt throws a paragraph's glyphs away once it is laid out, and lays it out
// again whenever it is drawn: for a paragraph of megabytes on every caret
// blink. Long paragraphs keep theirs.
void TranscriptLayout::documentChanged(int from, int removed, int added)
{
    if (m_switching)
        return; // breakAnywhere() lays the whole document out once, below
    QTextDocument *doc = document();
    const QTextBlock last = doc->findBlock(from + added);
    for (QTextBlock block = doc->findBlock(from); block.isValid(); block = block.next()) {
        if (block.length() > longestCheapParagraph)
            block.layout()->setCacheEnabled(true);
        if (block == last)
            break;
    }
    const bool anywhere = m_box->wordWrapMode() == QTextOption::WrapAnywhere;
    const bool wanted = breaksAnywhere(doc, from, removed, added, anywhere);
    if (wanted != anywhere) {
        breakAnywhere(wanted);
        from = 0;
        removed = 0;
        added = doc->characterCount();
    }
    QPlainTextDocumentLayout::documentChanged(from, removed, added);
}

// Breaking anywhere also lays Latin text out without kerning and ligatures,
// which halves the time each keystroke in a megabyte-long paragraph takes;
// scripts that need shaping keep it. Each of the two settings would lay the
// document out on its own, the first one still with the old settings.
void TranscriptLayout::breakAnywhere(bool on)
{
    m_switching = true;
    m_box->setWordWrapMode(on ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_box->setFont(withShaping(m_box->font(), !on));
    m_switching = false;
}
