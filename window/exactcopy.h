// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <optional>

class QMimeData;

// The box's own copies (copy, cut, drag) carry its exact text beside the
// plain text other programs read: a lone CR or LF, U+2028 and U+2029 stay
// those characters, where plain text pasted back would turn each into a
// line. A paste or drop into the box prefers the exact text.
void addExactText(QMimeData *data, const QString &exact);
std::optional<QString> exactText(const QMimeData *data);
