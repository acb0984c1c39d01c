// SPDX-License-Identifier: MIT
#include "pendingtip.h"
#include "excerpt.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QTextBoundaryFinder>
#include <QToolTip>
#include <QString>
#include <QWidget>

namespace {

// A tooltip of megabytes would take seconds to lay out; beyond this many
// characters (graphemes) the rest is counted.
constexpr qsizetype longestShown = 500;

// The preview's width, in average characters: lines a reader takes in at a glance.
constexpr int readableWidth = 60;

// An answer without blanks offers the layout no place to wrap; past this many
// characters in a row it is given one (an invisible zero-width space).
constexpr int longestUnbroken = 30;

QString tr(const char *text, int n = -1)
{
    return QCoreApplication::translate("Form1", text, nullptr, n);
}

bool breaksLine(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

// Plain text in rich text: markup in an answer is shown, not obeyed, every
// line break of the piece shows as one, and a long run without blanks may
// wrap between its characters (never inside one).
QString asHtml(const QString &text)
{
    QString html;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype from = 0;
    int unbroken = 0;
    for (qsizetype to = graphemes.toNextBoundary(); to != -1; from = to, to = graphemes.toNextBoundary()) {
        const QChar c = text[from]; // CR LF is one grapheme, so one line break
        const QStringView grapheme = QStringView(text).mid(from, to - from);
        if (unbroken >= longestUnbroken) {
            html += QChar(0x200B);
            unbroken = 0;
        }
        ++unbroken;
        if (breaksLine(c)) {
            html += QStringLiteral("<br>");
            unbroken = 0;
        } else if (c.isSpace()) {
            html += grapheme;
            unbroken = 0;
        } else if (c == u'<') {
            html += QStringLiteral("&lt;");
        } else if (c == u'>') {
            html += QStringLiteral("&gt;");
        } else if (c == u'&') {
            html += QStringLiteral("&amp;");
        } else {
            html += grapheme;
        }
    }
    return html;
}

// The tooltip holds its text in a cell this wide, which its lines wrap in.
QString inReadableWidth(const QString &html)
{
    const int width = QFontMetrics(QToolTip::font()).averageCharWidth() * readableWidth;
    return QStringLiteral("<table width=\"%1\" cellspacing=\"0\" cellpadding=\"0\"><tr><td>%2</td></tr></table>")
        .arg(QString::number(width), html);
}

} // namespace

void showPending(QWidget *button, const std::string &pending, bool boxEmpty, const QStringList &refusals)
{
    if (pending.empty()) {
        const QString nothing = boxEmpty ? tr("Nothing is waiting to be added; pressing now adds nothing.")
                                         : tr("Nothing is waiting to be added; pressing now adds an empty line.");
        button->setToolTip(QStringLiteral("<p><nobr>%1</nobr></p>").arg(nothing));
        button->setAccessibleDescription(nothing);
        return;
    }
    const QString lead = tr("Adds this line to the statement:");
    const Excerpt shown = excerpt(QString::fromStdString(pending), longestShown);
    const QString rest = leftOut(shown);
    QString refused;
    for (const QString &sentence : refusals)
        refused += QStringLiteral("<p>%1</p>").arg(asHtml(sentence));
    button->setToolTip(inReadableWidth(QStringLiteral("<p style=\"white-space:pre-wrap\"><nobr>%1</nobr><br>%2%3</p>%4")
                                           .arg(lead, asHtml(shown.shown),
                                                rest.isEmpty() ? QString() : QStringLiteral("<br>") + rest, refused)));
    QString description = lead + u' ' + shown.shown + (rest.isEmpty() ? QString() : u' ' + rest);
    for (const QString &sentence : refusals)
        description += u' ' + sentence;
    button->setAccessibleDescription(description);
}
