// SPDX-License-Identifier: MIT
#include "pendingtip.h"

#include <QCoreApplication>
#include <QString>
#include <QWidget>

namespace {

// A tooltip of megabytes would take seconds to lay out; beyond this the rest is counted.
constexpr qsizetype longestShown = 500;

QString tr(const char *text, int n = -1)
{
    return QCoreApplication::translate("Form1", text, nullptr, n);
}

bool breaksLine(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

// Plain text in rich text: markup in an answer is shown, not obeyed, and
// every line break of the piece shows as one.
QString asHtml(QStringView text)
{
    QString html;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            continue;
        if (breaksLine(c))
            html += QStringLiteral("<br>");
        else if (c == u'<')
            html += QStringLiteral("&lt;");
        else if (c == u'>')
            html += QStringLiteral("&gt;");
        else if (c == u'&')
            html += QStringLiteral("&amp;");
        else
            html += c;
    }
    return html;
}

} // namespace

void showPending(QWidget *button, const std::string &pending)
{
    if (pending.empty()) {
        const QString nothing = tr("Nothing is waiting to be added; pressing now adds an empty line.");
        button->setToolTip(QStringLiteral("<p><nobr>%1</nobr></p>").arg(nothing));
        button->setAccessibleDescription(nothing);
        return;
    }
    const QString text = QString::fromStdString(pending);
    const QString lead = tr("Adds this line to the statement:");
    QString shown = text.left(longestShown);
    QString rest;
    if (text.size() > longestShown)
        rest = tr("… and %n more characters.", int(text.size() - longestShown));
    button->setToolTip(QStringLiteral("<p style=\"white-space:pre-wrap\"><nobr>%1</nobr><br>%2%3</p>")
                           .arg(lead, asHtml(shown), rest.isEmpty() ? QString() : QStringLiteral("<br>") + rest));
    button->setAccessibleDescription(lead + u' ' + shown + (rest.isEmpty() ? QString() : u' ' + rest));
}
