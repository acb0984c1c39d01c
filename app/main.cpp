// SPDX-License-Identifier: MIT
#include "form1.h"
#include "platform.h"
#include "translations.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    if (const int status = preparePlatform(argc, argv))
        return status;
    QApplication app(argc, argv);
    platformStarted();
    QApplication::setApplicationName(QStringLiteral("tabwright"));
    QApplication::setDesktopFileName(QStringLiteral("tabwright"));
    useToolkitLanguage();

    Form1 window;
    QApplication::setWindowIcon(window.windowIcon());
    window.show();
    return QApplication::exec();
}
