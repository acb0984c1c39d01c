// SPDX-License-Identifier: MIT
// Qt's own texts follow the user's language; the program's captions, its
// prompts, the SQL and the left-to-right layout stay the same in every one.
#include "form1.h"
#include "answers.h"
#include "doubles.h"
#include "promptdialog.h"
#include "transcriptbox.h"
#include "translations.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// Everything of the window a translation must not touch: each control's
// text, place and direction, in a fixed order.
QStringList ownTexts(const Form1 &form)
{
    QStringList texts{form.windowTitle()};
    for (const QWidget *w : form.findChildren<QWidget *>()) {
        QString text;
        if (auto *button = qobject_cast<const QAbstractButton *>(w))
            text = button->text();
        else if (auto *label = qobject_cast<const QLabel *>(w))
            text = label->text();
        const QRect r = w->geometry();
        texts << QStringLiteral("%1 %2 %3,%4 %5x%6 %7")
                     .arg(w->objectName(), text)
                     .arg(r.x())
                     .arg(r.y())
                     .arg(r.width())
                     .arg(r.height())
                     .arg(w->layoutDirection() == Qt::LeftToRight ? QStringLiteral("ltr") : QStringLiteral("rtl"));
    }
    return texts;
}

// The menu's texts without their shortcut column, which a translation changes too.
QStringList menuTexts(QMenu *menu, QStringList *shortcuts = nullptr)
{
    QStringList texts;
    for (const QAction *action : menu->actions()) {
        if (action->isSeparator())
            continue;
        const QStringList parts = action->text().split(u'\t');
        texts << parts.first();
        if (shortcuts && parts.size() > 1)
            *shortcuts << parts.at(1);
    }
    return texts;
}

struct SeenPrompt {
    QString title;
    QString message;
    QStringList buttons;
    Qt::LayoutDirection direction;
};

// Answers each prompt that opens while a button is pressed, noting what it showed.
class Answerer {
public:
    explicit Answerer(QStringList answers) : m_answers(std::move(answers))
    {
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { answerOpenPrompt(); });
        m_timer.start(0);
    }
    QList<SeenPrompt> seen;

private:
    void answerOpenPrompt()
    {
        auto *dialog = qobject_cast<PromptDialog *>(QApplication::activeModalWidget());
        if (!dialog || dialog->property("answered").toBool())
            return;
        dialog->setProperty("answered", true);
        SeenPrompt prompt{dialog->windowTitle(), dialog->findChild<QLabel *>()->text(), {}, dialog->layoutDirection()};
        auto *box = dialog->findChild<QDialogButtonBox *>();
        for (QAbstractButton *button : box->buttons())
            prompt.buttons << button->text();
        seen << prompt;
        dialog->findChild<QLineEdit *>()->setText(m_answers.value(seen.size() - 1));
        box->button(QDialogButtonBox::Ok)->click();
    }

    QStringList m_answers;
    QTimer m_timer;
};

const QStringList englishMenu{QStringLiteral("&Undo"),   QStringLiteral("&Redo"),  QStringLiteral("Cu&t"),
                              QStringLiteral("&Copy"),   QStringLiteral("&Paste"), QStringLiteral("Delete"),
                              QStringLiteral("Select All")};

} // namespace

class TranslationsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup() { useToolkitLanguage(QLocale::c()); }
    void followsTheUsersLanguage();
    void toolkitTexts_data();
    void toolkitTexts();
    void ownTextsPromptsAndSqlStay_data();
    void ownTextsPromptsAndSqlStay();
    void rightToLeftLanguagesDoNotMirror_data();
    void rightToLeftLanguagesDoNotMirror();

private:
    QStringList m_englishTexts;
};

void TranslationsTest::initTestCase()
{
    quietOffscreenSizeHints();
    QVERIFY(!useToolkitLanguage(QLocale::c()));
    Form1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    m_englishTexts = ownTexts(form);
}

// ctest starts this test with LANG=de_DE.UTF-8, as a German desktop would.
void TranslationsTest::followsTheUsersLanguage()
{
    if (qEnvironmentVariable("LANG") != QLatin1String("de_DE.UTF-8"))
        QSKIP("needs LANG=de_DE.UTF-8, as ctest gives it");
    QCOMPARE(QLocale::system().language(), QLocale::German);
    QVERIFY(useToolkitLanguage());
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
}

void TranslationsTest::toolkitTexts_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("translated");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QStringList>("menu");
    QTest::addColumn<QString>("undoShortcut");

    QTest::newRow("German") << "de_DE" << true << QStringList{QStringLiteral("OK"), QStringLiteral("Abbrechen")}
                            << QStringList{QStringLiteral("&Rückgängig"), QStringLiteral("Wieder&herstellen"),
                                           QStringLiteral("&Ausschneiden"), QStringLiteral("&Kopieren"),
                                           QStringLiteral("Einf&ügen"), QStringLiteral("Löschen"),
                                           QStringLiteral("Alles auswählen")}
                            << "Strg+Z";
    // Qt has no Icelandic texts: they stay English.
    QTest::newRow("no translation") << "is_IS" << false
                                    << QStringList{QStringLiteral("OK"), QStringLiteral("Cancel")} << englishMenu
                                    << "Ctrl+Z";
    QTest::newRow("C") << "C" << false << QStringList{QStringLiteral("OK"), QStringLiteral("Cancel")} << englishMenu
                       << "Ctrl+Z";
}

void TranslationsTest::toolkitTexts()
{
    QFETCH(QString, locale);
    QFETCH(bool, translated);
    QFETCH(QStringList, buttons);
    QFETCH(QStringList, menu);
    QFETCH(QString, undoShortcut);

    QCOMPARE(useToolkitLanguage(QLocale(locale)), translated);

    QWidget owner;
    owner.show();
    WindowPrompter prompter(&owner);
    Answerer answerer({QStringLiteral("EMP")});
    QCOMPARE(prompter.ask("Enter table name"), std::string("EMP"));
    QCOMPARE(answerer.seen.size(), 1);
    QCOMPARE(answerer.seen.first().buttons, buttons);

    auto form = std::make_unique<Form1>();
    std::unique_ptr<QMenu> context(form->findChild<TranscriptBox *>(QStringLiteral("Text1"))->createStandardContextMenu());
    QStringList shortcuts;
    QCOMPARE(menuTexts(context.get(), &shortcuts), menu);
    QCOMPARE(shortcuts.value(0), undoShortcut);
}

void TranslationsTest::ownTextsPromptsAndSqlStay_data()
{
    QTest::addColumn<QString>("locale");
    QTest::newRow("German") << "de_DE";
    QTest::newRow("Arabic") << "ar_EG";
    QTest::newRow("Hebrew") << "he_IL";
    QTest::newRow("no translation") << "is_IS";
}

void TranslationsTest::ownTextsPromptsAndSqlStay()
{
    QFETCH(QString, locale);
    useToolkitLanguage(QLocale(locale));

    auto form = std::make_unique<Form1>();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QCOMPARE(ownTexts(*form), m_englishTexts);

    const QStringList answers{QStringLiteral("EMP"), QStringLiteral("ENAME"), QStringLiteral("20")};
    Answerer answerer(answers);
    auto press = [&](const char *name) { form->findChild<QAbstractButton *>(QLatin1String(name))->click(); };
    press("cmdmakenew");
    press("cmdadd");
    press("optvar");
    press("optnull");
    press("cmdaddfield");
    press("cmdadd");

    // The same session through the composer alone.
    ScriptedPrompter prompter(std::vector<std::string>{"EMP", "ENAME", "20"});
    MemoryTranscript transcript;
    Composer composer;
    FieldOptions options;
    options.optvar = true;
    options.optnull = true;
    composer.makenewtable(prompter);
    composer.addtostatement(transcript);
    composer.addfield(options, prompter);
    composer.addtostatement(transcript);

    QStringList asked;
    for (const SeenPrompt &prompt : answerer.seen) {
        asked << prompt.message;
        QCOMPARE(prompt.title, QStringLiteral("Tabwright"));
    }
    QStringList composerAsked;
    for (const std::string &message : prompter.asked)
        composerAsked << QString::fromStdString(message);
    QCOMPARE(asked, composerAsked);
    QCOMPARE(form->findChild<TranscriptBox *>(QStringLiteral("Text1"))->contents(),
             QString::fromStdString(transcript.text()));
}

void TranslationsTest::rightToLeftLanguagesDoNotMirror_data()
{
    QTest::addColumn<QString>("locale");
    QTest::newRow("Arabic") << "ar_EG";
    QTest::newRow("Hebrew") << "he_IL";
}

void TranslationsTest::rightToLeftLanguagesDoNotMirror()
{
    QFETCH(QString, locale);
    QVERIFY(useToolkitLanguage(QLocale(locale)));
    // Without the forced direction Qt would take this one and mirror everything.
    QCOMPARE(QCoreApplication::translate("QGuiApplication", "QT_LAYOUT_DIRECTION"), QStringLiteral("RTL"));
    QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);

    QWidget owner;
    owner.show();
    WindowPrompter prompter(&owner);
    Answerer answerer({QStringLiteral("EMP")});
    prompter.ask("Enter table name");
    QCOMPARE(answerer.seen.size(), 1);
    QCOMPARE(answerer.seen.first().direction, Qt::LeftToRight);
    // The buttons do carry the language's own words.
    QVERIFY(!answerer.seen.first().buttons.contains(QStringLiteral("Cancel")));
}

QTEST_MAIN(TranslationsTest)
#include "tst_translations.moc"
