// SPDX-License-Identifier: MIT
#include "wrappolicy.h"

#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextDocument>

namespace {

int longestUnbreakableRun(const QString &text)
{
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    qsizetype last = 0;
    qsizetype longest = 0;
    for (qsizetype next = breaks.toNextBoundary(); next != -1; next = breaks.toNextBoundary()) {
        longest = qMax(longest, next - last);
        last = next;
    }
    return int(qMax(longest, text.size() - last));
}

} // namespace

// Each paragraph remembers (as its user state) a lower bound of its longest
// unbreakable run, so that a keystroke in a run of megabytes need not search
// it again: deleting shortens a run by at most what was deleted, and typing
// letters or digits almost never shortens one (when it does, the box only
// breaks anywhere until the paragraph is searched again).
bool breaksAnywhere(const QTextDocument *document, int position, int removed, int added, bool anywhere)
{
    const QTextBlock first = document->findBlock(position);
    const QTextBlock last = document->findBlock(position + added);
    bool typing = first == last && added <= longestWrappedWord;
    for (int i = position; typing && i < position + added; ++i) {
        const QChar c = document->characterAt(i);
        typing = c.unicode() < 0x80 && c.isLetterOrNumber();
    }
    bool longRun = false;
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        int run = typing && block.userState() >= 0 ? qMax(0, block.userState() - removed) : -1;
        if (run <= longestWrappedWord)
            run = block.length() > longestWrappedWord ? longestUnbreakableRun(block.text()) : 0;
        block.setUserState(run);
        longRun = longRun || run > longestWrappedWord;
        if (block == last)
            break;
    }
    if (longRun || !anywhere)
        return longRun;
    // The change took a long word away; another paragraph may still hold one.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (block.userState() > longestWrappedWord)
            return true;
    }
    return false;
}
