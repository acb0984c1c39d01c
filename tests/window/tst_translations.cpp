// SPDX-License-Identifier: MIT
// Qt's own texts follow the user's language; the program's captions, its
// prompts, the SQL and the left-to-right layout stay the same in every one.
#include "doubles.h"
#include "formfixture.h"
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

#include <memory>

namespace {

// Everything of the window a translation must not touch: each control's
// text, place and direction, in a fixed order.
QStringList ownTexts(const Form1 &form)
{
    QStringList texts{form.windowTitle()};
    // findChildren walks the whole tree in child order, so two windows built alike give lists that
    // compare entry by entry. A widget that is neither button nor label still counts, with an
    // empty text.
    for (const QWidget *w : form.findChildren<QWidget *>()) {
        QString text;
        if (auto *button = qobject_cast<const QAbstractButton *>(w))
            text = button->text();
        else if (auto *label = qobject_cast<const QLabel *>(w))
            text = label->text();
        const QRect r = w->geometry();
        // The two-string arg fills %1 and %2 in one pass, and each later arg takes the lowest
        // number left. An 80 by 25 control at 10,20 ends in "10,20 80x25 ltr".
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
        // Qt puts the shortcut after a tab: "Cu&t", tab, "Ctrl+X" gives two parts. An entry
        // without a tab adds nothing to shortcuts, so the indexes of the two lists need not match.
        const QStringList parts = action->text().split(u'\t');
        texts << parts.first();
        if (shortcuts && parts.size() > 1)
            *shortcuts << parts.at(1);
    }
    return texts;
}

QStringList buttonTexts(const QDialog *prompt)
{
    QStringList texts;
    for (const QAbstractButton *button : prompt->findChild<QDialogButtonBox *>()->buttons())
        texts << button->text();
    return texts;
}

// In menu order and with the & mnemonics, since toolkitTexts compares the whole list; separators
// have no entry because menuTexts skips them.
const QStringList englishMenu{QStringLiteral("&Undo"),   QStringLiteral("&Redo"),  QStringLiteral("Cu&t"),
                              QStringLiteral("&Copy"),   QStringLiteral("&Paste"), QStringLiteral("Delete"),
                              QStringLiteral("Select All")};

} // namespace

// Tests that open a prompt or window set the language first, so that the texts are made under it.
class TranslationsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    // Runs after each data row, even when a failed check has returned early, so the next row
    // starts from the C locale again. The language belongs to the whole application, not to one
    // window.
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
    // C has no translation to load, so false is the right answer, and the window measured below is
    // the untranslated one.
    QVERIFY(!useToolkitLanguage(QLocale::c()));
    FormFixture form;
    QVERIFY(form.shown());
    m_englishTexts = ownTexts(*form.form());
}

// ctest starts this test with LANG=de_DE.UTF-8, as a German desktop would.
void TranslationsTest::followsTheUsersLanguage()
{
    if (qEnvironmentVariable("LANG") != QLatin1String("de_DE.UTF-8"))
        QSKIP("needs LANG=de_DE.UTF-8, as ctest gives it");
    // LC_ALL would outrank LANG, so this tells a wrong environment apart from a translation that
    // does not load.
    QCOMPARE(QLocale::system().language(), QLocale::German);
    QVERIFY(useToolkitLanguage());
    // translate() hands back the source text when it finds nothing, so a missing translation would
    // show here as "Cancel".
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
}

void TranslationsTest::toolkitTexts_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("translated");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QStringList>("menu");
    QTest::addColumn<QString>("cutShortcut");

    QTest::newRow("German") << "de_DE" << true << QStringList{QStringLiteral("OK"), QStringLiteral("Abbrechen")}
                            << QStringList{QStringLiteral("&Rückgängig"), QStringLiteral("Wieder&herstellen"),
                                           QStringLiteral("&Ausschneiden"), QStringLiteral("&Kopieren"),
                                           QStringLiteral("Einf&ügen"), QStringLiteral("Löschen"),
                                           QStringLiteral("Alles auswählen")}
                            << "Strg+X";
    // Qt has no Icelandic texts: they stay English.
    QTest::newRow("no translation") << "is_IS" << false
                                    << QStringList{QStringLiteral("OK"), QStringLiteral("Cancel")} << englishMenu
                                    << "Ctrl+X";
    QTest::newRow("C") << "C" << false << QStringList{QStringLiteral("OK"), QStringLiteral("Cancel")} << englishMenu
                       << "Ctrl+X";
}

void TranslationsTest::toolkitTexts()
{
    QFETCH(QString, locale);
    QFETCH(bool, translated);
    QFETCH(QStringList, buttons);
    QFETCH(QStringList, menu);
    QFETCH(QString, cutShortcut);

    QCOMPARE(useToolkitLanguage(QLocale(locale)), translated);

    QWidget owner;
    owner.show();
    WindowPrompter prompter(&owner);
    QStringList shown;
    // The hook reads the buttons from the open dialog, since ask() returns nothing but the answer.
    const Answers answers = {{"Enter table name", QStringLiteral("EMP"), [&](QDialog *d) { shown = buttonTexts(d); }}};
    std::string answer;
    QCOMPARE(answering(answers, [&] { answer = prompter.ask("Enter table name"); }), questionsOf(answers));
    QCOMPARE(answer, std::string("EMP"));
    QCOMPARE(shown, buttons);

    FormFixture form;
    // The caller owns this menu. Declared after form, it is deleted first, before the box it
    // belongs to.
    std::unique_ptr<QMenu> context(form.text()->createStandardContextMenu());
    // Only entries with a shortcut land here, so index 0 is the first of those and not Undo. On an
    // empty list value(0) gives an empty string, and the comparison fails instead of the access.
    QStringList shortcuts;
    QCOMPARE(menuTexts(context.get(), &shortcuts), menu);
    // The window's own undo keys keep Qt from showing Ctrl+Z and its redo in the menu; Cut shows its key.
    QCOMPARE(shortcuts.value(0), cutShortcut);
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

    // The session through the composer alone, to know what the window must ask.
    ScriptedPrompter prompter(std::vector<std::string>{"EMP", "ENAME", "20"});
    MemoryTranscript transcript;
    Composer composer;
    FieldOptions options;
    options.optvar = true;
    options.optnull = true;
    // These calls must keep the order of the presses below, with options standing for the clicks
    // on optvar and optnull; otherwise the questions or the text would differ.
    composer.makenewtable(prompter);
    composer.addtostatement(transcript);
    composer.addfield(options, prompter);
    composer.addtostatement(transcript);

    QStringList titles;
    Answers answers;
    for (std::size_t i = 0; i < prompter.asked.size(); ++i)
        answers.push_back({QString::fromStdString(prompter.asked[i]), QString::fromStdString(prompter.given[i]),
                           [&titles](QDialog *d) { titles << d->windowTitle(); }});

    FormFixture form;
    QVERIFY(form.shown());
    QCOMPARE(ownTexts(*form.form()), m_englishTexts);
    // click() runs the button's handlers before it returns, so their prompts open while
    // answering() is still at work.
    auto press = [&](const char *name) { form.control<QAbstractButton>(name)->click(); };
    QCOMPARE(answering(answers,
                       [&] {
                           press("cmdmakenew");
                           press("cmdadd");
                           press("optvar");
                           press("optnull");
                           press("cmdaddfield");
                           press("cmdadd");
                       }),
             questionsOf(answers));
    // One title per prompt is expected: three prompts need three equal titles, so a prompt whose
    // hook did not run fails here too.
    QCOMPARE(titles, QStringList(answers.size(), QStringLiteral("Tabwright")));
    QCOMPARE(form.text()->contents(), QString::fromStdString(transcript.text()));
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
    // Here the translation must load, or the direction checks below would pass without a
    // right-to-left language at work.
    QVERIFY(useToolkitLanguage(QLocale(locale)));
    // Without the forced direction Qt would take this one and mirror everything.
    QCOMPARE(QCoreApplication::translate("QGuiApplication", "QT_LAYOUT_DIRECTION"), QStringLiteral("RTL"));
    QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);

    QWidget owner;
    owner.show();
    WindowPrompter prompter(&owner);
    // Starts at the wrong value, so the check fails if look never runs.
    Qt::LayoutDirection direction = Qt::RightToLeft;
    QStringList shown;
    auto look = [&](QDialog *d) {
        direction = d->layoutDirection();
        shown = buttonTexts(d);
    };
    const Answers answers = {{"Enter table name", QStringLiteral("EMP"), look}};
    QCOMPARE(answering(answers, [&] { prompter.ask("Enter table name"); }), questionsOf(answers));
    QCOMPARE(direction, Qt::LeftToRight);
    // The buttons do carry the language's own words.
    QVERIFY(!shown.contains(QStringLiteral("Cancel")));
}

// Creates the QApplication that widgets need before any test runs.
QTEST_MAIN(TranslationsTest)
#include "tst_translations.moc"
