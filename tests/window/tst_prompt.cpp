// SPDX-License-Identifier: MIT
// The real prompt: title, message, an empty entry, OK and Cancel.
#include "promptdialog.h"
#include "promptscript.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

class PromptTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { quietOffscreenSizeHints(); }
    void okGivesTheTypedText();
    void cancelAndCloseGiveEmptyText();
    void longPasteArrivesWhole();
    void blocksTheOwnerWhileOpen();
};

void PromptTest::okGivesTheTypedText()
{
    QWidget owner;
    owner.show();
    WindowPrompter prompter(&owner);
    PromptScript script({{"Enter table name", QStringLiteral("EMP \u00e9\U0001F600")}});
    QCOMPARE(prompter.ask("Enter table name"), std::string("EMP \u00e9\U0001F600"));
    QCOMPARE(script.asked(), QStringList{"Enter table name"});
    QCOMPARE(script.titles(), QStringList{"Tabwright"});
    QVERIFY(script.problems().isEmpty());
}

void PromptTest::cancelAndCloseGiveEmptyText()
{
    QWidget owner;
    WindowPrompter prompter(&owner);
    {
        PromptScript script({{"Enter length", std::nullopt}});
        QCOMPARE(prompter.ask("Enter length"), std::string());
        QVERIFY(script.done());
    }
    // Closing with the title bar's close box, after typing something.
    QTimer::singleShot(0, [] {
        QWidget *dialog = QApplication::activeModalWidget();
        QTest::keyClicks(dialog->findChild<QLineEdit *>(), QStringLiteral("typed"));
        dialog->close();
    });
    QCOMPARE(prompter.ask("Enter length"), std::string());
}

void PromptTest::longPasteArrivesWhole()
{
    QWidget owner;
    WindowPrompter prompter(&owner);
    const QString answer = QString(100000, u'x') + QStringLiteral("END");
    PromptScript script({{"Enter check", answer}});
    QCOMPARE(prompter.ask("Enter check"), answer.toStdString());
}

void PromptTest::blocksTheOwnerWhileOpen()
{
    QWidget owner;
    owner.show();
    WindowPrompter prompter(&owner);
    bool blocked = false;
    QTimer::singleShot(0, [&] {
        QWidget *dialog = QApplication::activeModalWidget();
        blocked = dialog && dialog->isModal() && dialog->parentWidget() == &owner &&
                  owner.windowHandle() && QGuiApplication::modalWindow() == dialog->windowHandle();
        dialog->close();
    });
    prompter.ask("Enter field name");
    QVERIFY(blocked);
}

int runPromptTest(int argc, char **argv)
{
    PromptTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_prompt.moc"
