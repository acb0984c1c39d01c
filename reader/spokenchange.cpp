// SPDX-License-Identifier: MIT
#include "spokenchange.h"
#include "excerpt.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>

namespace {

// About ten seconds of speech; beyond it the rest is only counted.
constexpr qsizetype longestSpoken = 200;

QString tr(const char *text, int n = -1)
{
    return QCoreApplication::translate("Form1", text, nullptr, n);
}

// The text with each of its line breaks, CR LF as one, made a line feed,
// at which a reader pauses.
QString asLines(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    for (QChar &c : text) {
        if (c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = u'\n';
    }
    return text;
}

// "Added: X", "Added an empty line", or "Added 2 lines:" and the lines; the
// head of a long text, and what is left counted.
QString told(const QString &verb, const QString &text)
{
    if (text.isEmpty())
        return tr("%1 an empty line").arg(verb);
    const Excerpt head = excerpt(text, longestSpoken);
    QString said = asLines(head.shown);
    if (head.left > 0)
        said += u' ' + leftOut(head);
    const int lines = int(asLines(text).count(u'\n')) + 1;
    if (lines == 1)
        return tr("%1: %2").arg(verb, said);
    return tr("%1 %n lines:", lines).arg(verb) + u'\n' + said;
}

} // namespace

QString spokenAdd(const QString &piece, bool boxWasEmpty, const QStringList &refusals)
{
    if (piece.isEmpty() && boxWasEmpty)
        return tr("Nothing added");
    QString said = told(tr("Added"), piece);
    for (const QString &sentence : refusals)
        said += u'\n' + sentence;
    return said;
}

QString spokenStep(const QString &before, const QString &after, bool redo)
{
    if (before == after)
        return redo ? tr("Nothing to redo") : tr("Nothing to undo");
    // The step changed one stretch: what lies between the common start and end.
    const qsizetype shorter = qMin(before.size(), after.size());
    const qsizetype start = std::mismatch(before.begin(), before.begin() + shorter, after.begin()).first - before.begin();
    qsizetype end = 0;
    while (end < shorter - start && before[before.size() - 1 - end] == after[after.size() - 1 - end])
        ++end;
    QStringList said;
    for (const auto &[text, verb] : {std::pair(&before, tr("took out")), std::pair(&after, tr("put back"))}) {
        if (text->size() == start + end)
            continue;
        QString change = text->mid(start, text->size() - start - end);
        // A whole line that went or came back brings the line break that
        // joins it to the others, which is no line of its own.
        if (start > 0 && change.startsWith(u'\n'))
            change.remove(0, 1);
        else if (change.endsWith(u'\n') && (start == 0 || text->at(start - 1) == u'\n'))
            change.chop(1);
        said << told(verb, change);
    }
    return (redo ? tr("Redo") : tr("Undo")) + u' ' + said.join(QLatin1String("; "));
}
