// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <string>

// UTF-8 for the composer. A lone surrogate (which a paste can bring, and
// UTF-8 cannot carry) becomes U+FFFD, the replacement character, rather
// than Qt's '?', which would pass for something the user typed.
inline std::string toUtf8(const QString &text)
{
    QString clean;
    const QChar *begin = text.constData();
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = begin[i];
        const bool paired = c.isHighSurrogate() ? i + 1 < size && begin[i + 1].isLowSurrogate()
                            : c.isLowSurrogate() ? i > 0 && begin[i - 1].isHighSurrogate()
                                                 : true;
        if (!paired) {
            if (clean.isNull())
                clean = text;
            clean[i] = QChar::ReplacementCharacter;
        }
    }
    return (clean.isNull() ? text : clean).toStdString();
}
