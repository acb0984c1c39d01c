// SPDX-License-Identifier: MIT
#include "transcriptbox.h"
#include "transcriptlayout.h"
#include "exactcopy.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// Char format property on a stand-in U+2028 holding the character it replaces.
constexpr int originalCharacter = QTextFormat::UserProperty + 1;

// The format of the character at a position of the document.
QTextCharFormat characterFormatAt(const QTextDocument *doc, int position)
{
    const QTextBlock block = doc->findBlock(position);
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (position >= fragment.position() && position < fragment.position() + fragment.length())
            return fragment.charFormat();
    }
    return {};
}

#ifdef Q_OS_WIN
constexpr QStringView platformLineBreak = u"\r\n";
#else
constexpr QStringView platformLineBreak = u"\n";
#endif

// Characters QTextCursor::insertText would turn into a paragraph break.
bool breaksParagraph(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator ||
           c == QChar(0xFDD0) || c == QChar(0xFDD1);
}

void insertContents(QTextCursor &cursor, QStringView text)
{
    const QTextCharFormat plain;
    qsizetype run = 0;
    auto flush = [&](qsizetype end) {
        if (end > run)
            cursor.insertText(text.mid(run, end - run).toString(), plain);
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!breaksParagraph(c))
            continue;
        flush(i);
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            cursor.insertBlock(cursor.blockFormat(), plain);
            ++i;
        } else {
            QTextCharFormat standIn = plain;
            standIn.setProperty(originalCharacter, int(c.unicode()));
            cursor.insertText(QString(QChar::LineSeparator), standIn);
        }
        run = i + 1;
    }
    flush(text.size());
    if (text.isEmpty())
        return;
    // Qt merges typing into an edit that ended with an insertion right before
    // it. Giving the last character its own format again ends the edit with a
    // format change instead, so typing straight after an add stays an undo
    // step of its own, whatever the caret does in between.
    QTextCursor last(cursor.document());
    last.setPosition(cursor.position() - 1);
    last.setPosition(cursor.position(), QTextCursor::KeepAnchor);
    last.setCharFormat(last.charFormat());
}

} // namespace

TranscriptBox::TranscriptBox(QWidget *parent) : QPlainTextEdit(parent)
{
    auto *doc = new QTextDocument(this);
    doc->setDocumentLayout(new TranscriptLayout(doc, this));
    setDocument(doc);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Without scroll bars a word wider than the box must break too, or its end is out of sight.
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);

    // What the user types must not inherit a stand-in's mark. A click that
    // only clears a selection leaves the caret where it was, so both signals.
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &TranscriptBox::forgetStandIn);
    connect(this, &QPlainTextEdit::selectionChanged, this, &TranscriptBox::forgetStandIn);
}

void TranscriptBox::forgetStandIn()
{
    // With a selection, setting the format would restyle the selected text:
    // an edit of its own on the undo stack, which would clear Redo and wipe
    // the marks of the stand-ins selected. Only a bare caret is given the
    // plain format; the two ways to insert over a selection see to it below.
    if (textCursor().hasSelection())
        return;
    QTextCharFormat format = currentCharFormat();
    if (format.hasProperty(originalCharacter)) {
        format.clearProperty(originalCharacter);
        setCurrentCharFormat(format);
    }
}

// Shift+Enter over a selection would insert a line separator in the format
// of the last character selected, a stand-in's perhaps, and it would read
// back as that stand-in's character: the same edit, in the plain format.
void TranscriptBox::keyPressEvent(QKeyEvent *event)
{
    QTextCursor cursor = textCursor();
    if (!event->matches(QKeySequence::InsertLineSeparator) || !cursor.hasSelection() || isReadOnly()) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    QTextCharFormat format = cursor.charFormat();
    format.clearProperty(originalCharacter);
    cursor.insertText(QString(QChar::LineSeparator), format);
    cursor.endEditBlock();
    setTextCursor(cursor);
    ensureCursorVisible();
    event->accept();
}

QString TranscriptBox::contents() const
{
    return contents(0, document()->characterCount() - 1, u"\r\n");
}

bool TranscriptBox::isEmpty() const
{
    return document()->isEmpty();
}

// A paste takes the caret's format: a drop places the caret without a
// signal, and a paste over a selection takes the format of the character
// before it, so both are given the plain format first, in the same undo step.
void TranscriptBox::insertFromMimeData(const QMimeData *source)
{
    if (const std::optional<QString> exact = exactText(source)) {
        replaceAsOneStep(textCursor(), *exact);
        return;
    }
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    if (cursor.hasSelection()) {
        cursor.removeSelectedText();
        setTextCursor(cursor);
    }
    forgetStandIn();
    QPlainTextEdit::insertFromMimeData(source);
    cursor.endEditBlock();
}

void TranscriptBox::setContents(QStringView text)
{
    QTextCursor cursor(document());
    cursor.select(QTextCursor::Document);
    replaceAsOneStep(cursor, text);
}

void TranscriptBox::appendContents(QStringView text)
{
    if (text.isEmpty())
        return;
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    replaceAsOneStep(cursor, text);
}

// Replaces the cursor's selection (or inserts at it) as one undo step, and
// leaves the caret after the new text, in view.
void TranscriptBox::replaceAsOneStep(QTextCursor cursor, QStringView text)
{
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    insertContents(cursor, text);
    cursor.endEditBlock();
    setTextCursor(cursor);
    forgetStandIn(); // the caret may not have moved, so no signal did it
    ensureCursorVisible();
}

// Reads document positions [from, to): paragraph ends become lineBreak, a
// stand-in becomes the character it replaces, and a line separator the user
// typed (Shift+Enter) becomes lineBreak too.
// From the document's raw text, whole runs at a time: a box of megabytes is
// read for every preview. There a paragraph ends in a paragraph separator,
// and a line separator stands for a line break or a character kept as typed,
// which its format names.
QString TranscriptBox::contents(int from, int to, QStringView lineBreak) const
{
    const QTextDocument *doc = document();
    const QString raw = doc->toRawText();
    to = int(qMin<qsizetype>(to, raw.size()));
    QString out;
    if (from >= to)
        return out;
    out.reserve(to - from);
    const QStringView text = QStringView(raw).mid(from, to - from);
    qsizetype at = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != QChar::ParagraphSeparator && c != QChar::LineSeparator)
            continue;
        out += text.mid(at, i - at);
        at = i + 1;
        const QVariant original =
            c == QChar::LineSeparator ? characterFormatAt(doc, from + int(i)).property(originalCharacter) : QVariant();
        if (original.isValid())
            out += QChar(char16_t(original.toInt()));
        else
            out += lineBreak;
    }
    out += text.mid(at);
    return out;
}

QMimeData *TranscriptBox::createMimeDataFromSelection() const
{
    const QTextCursor selection = textCursor();
    auto *data = new QMimeData;
    data->setText(contents(selection.selectionStart(), selection.selectionEnd(), platformLineBreak));
    addExactText(data, contents(selection.selectionStart(), selection.selectionEnd(), u"\r\n"));
    return data;
}

bool TranscriptBox::canInsertFromMimeData(const QMimeData *source) const
{
    return exactText(source).has_value() || QPlainTextEdit::canInsertFromMimeData(source);
}
