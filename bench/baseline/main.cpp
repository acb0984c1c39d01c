// SPDX-License-Identifier: MIT
// The toolkit's floor for start-up and memory: a bare window of Tabwright's
// size with one text box, and nothing else.
#include <QApplication>
#include <QPlainTextEdit>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Baseline"));
    window.setFixedSize(799, 478);
    QPlainTextEdit text(&window);
    text.setGeometry(328, 8, 457, 465);
    window.show();
    return QApplication::exec();
}
