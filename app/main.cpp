// SPDX-License-Identifier: MIT
#include "desktop.h"
#include "form1.h"
#include "quitsignals.h"
#include "translations.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    if (const int status = Desktop::prepare(argc, argv))
        return status;
    int status = 0;
    {
        // The whole constructor runs under the alarm Desktop::prepare() set, not only the platform's connection.
        QApplication app(argc, argv);
        Desktop::started();
        QApplication::setApplicationName(QStringLiteral("tabwright"));
        QApplication::setDesktopFileName(QStringLiteral("tabwright"));
        useToolkitLanguage();
        quitOnSignals();

        Form1 window;
        QApplication::setWindowIcon(window.windowIcon());
        window.show();
        status = QApplication::exec();
    }
    return endAsAsked(status);
}
