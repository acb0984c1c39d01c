// SPDX-License-Identifier: MIT
#include "translations.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

bool useToolkitLanguage(const QLocale &locale)
{
    const auto name = QStringLiteral("toolkit-translation");
    delete qApp->findChild<QTranslator *>(name, Qt::FindDirectChildrenOnly);

    auto *translator = new QTranslator(qApp);
    translator->setObjectName(name);
    const bool found = translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                                        QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (found)
        QCoreApplication::installTranslator(translator);
    else
        delete translator;

    // Qt would mirror the whole window for Arabic or Hebrew. Every control
    // sits at a fixed place and the statement reads left to right, so the
    // layout stays left to right in every language.
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    return found;
}
