// SPDX-License-Identifier: MIT
#include "exactcopy.h"

#include <QMimeData>

namespace {

const QString exactType = QStringLiteral("application/x-tabwright-statement");

} // namespace

void addExactText(QMimeData *data, const QString &exact)
{
    data->setData(exactType, exact.toUtf8());
}

std::optional<QString> exactText(const QMimeData *data)
{
    // No value means the data carries no exact text; a carried empty text comes back as an empty
    // string, not as nullopt.
    if (!data || !data->hasFormat(exactType))
        return std::nullopt;
    return QString::fromUtf8(data->data(exactType));
}
