// SPDX-License-Identifier: MIT
#pragma once

#include <QPlainTextEdit>
#include <QTextCursor>

// The editable box the statement grows in.
//
// The composer's text separates lines with CR LF; the box shows each such
// line as a paragraph. Any other line-break character in an answer (a lone
// CR or LF from a pasted answer, U+2028, U+2029) would be turned into a
// paragraph by the document, so it is kept as a visible line break that
// remembers the character it stands for. That makes reading back exact.
class TranscriptBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TranscriptBox(QWidget *parent = nullptr);

    // The whole contents, lines separated by CR LF.
    QString contents() const;
    // Replaces the whole contents, as one undo step.
    void setContents(QStringView text);
    // Adds text at the end as one undo step and brings it into view.
    void appendContents(QStringView text);
    bool isEmpty() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    QMimeData *createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    void replaceAsOneStep(QTextCursor cursor, QStringView text);
    QString contents(int from, int to, QStringView lineBreak) const;
    void forgetStandIn();
};
