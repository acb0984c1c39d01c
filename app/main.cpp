// SPDX-License-Identifier: MIT
#include "form1.h"
#include "keepclipboard.h"
#include "platform.h"
#include "translations.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    if (const int status = preparePlatform(argc, argv))
        return status;
    // The whole constructor runs under preparePlatform()'s 15 second alarm, not only the platform's connection.
    QApplication app(argc, argv);
    platformStarted();
    QApplication::setApplicationName(QStringLiteral("tabwright"));
    QApplication::setDesktopFileName(QStringLiteral("tabwright"));
    useToolkitLanguage();
    keepClipboardAfterQuit();

    Form1 window;
    QApplication::setWindowIcon(window.windowIcon());
    window.show();
    return QApplication::exec();
}
