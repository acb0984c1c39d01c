// SPDX-License-Identifier: MIT
#pragma once

#include <QPlainTextDocumentLayout>

class QPlainTextEdit;

// The box's document layout. Whatever changes the text (an add, a
// replacement, typing, a paste, a drop, undo or redo), the layout hears of it
// before it lays any of it out: so here, first, the box is told how to break
// its lines, and long paragraphs are told to keep their glyphs.
class TranscriptLayout : public QPlainTextDocumentLayout {
public:
    TranscriptLayout(QTextDocument *document, QPlainTextEdit *box);

    void documentChanged(int from, int removed, int added) override;

private:
    void breakAnywhere(bool on);

    QPlainTextEdit *m_box;
    bool m_switching = false;
};
