// SPDX-License-Identifier: MIT
// Copy and paste, cut and paste, drag and drop within the box keep the
// statement exactly, line-break characters from answers included; other
// programs get the exact characters as plain text, and their multi-line
// text still becomes lines in the box.
#include "formfixture.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTest>

#include <optional>

class BoxCopyTest : public FormTest {
    Q_OBJECT
private slots:
    void init();
    void withinTheBox_data();
    void withinTheBox();
    void toOtherPrograms();
    void fromOtherPrograms();

private:
    // Makes a two-line statement whose first line holds the answer.
    [[nodiscard]] bool compose(const QString &answer);
    void dropAt(int position);

    TranscriptBox *m_box = nullptr;
};

void BoxCopyTest::init()
{
    FormTest::init();
    m_box = text();
}

bool BoxCopyTest::compose(const QString &answer)
{
    const Answers table = {{QStringLiteral("Enter table name"), answer}};
    const Answers field = {{QStringLiteral("Enter field name"), QStringLiteral("ID")}};
    return m_form->press("cmdmakenew", table) == questionsOf(table) && m_form->press("cmdadd").isEmpty() &&
           m_form->tick({"optdate"}) && m_form->press("cmdaddfield", field) == questionsOf(field) &&
           m_form->press("cmdadd").isEmpty();
}

// A drop as the platform's drag delivers it, at a document position.
void BoxCopyTest::dropAt(int position)
{
    QTextCursor at(m_box->document());
    at.setPosition(position);
    const QPoint point = m_box->cursorRect(at).center();
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    QDragEnterEvent enter(point, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m_box->viewport(), &enter);
    QDragMoveEvent move(point, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m_box->viewport(), &move);
    QDropEvent drop(point, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m_box->viewport(), &drop);
}

void BoxCopyTest::withinTheBox_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("how");
    const QString breaks = QStringLiteral("A\rB\nC") + QChar::LineSeparator + u'D' + QChar::ParagraphSeparator +
                           QStringLiteral("E\r\nF");
    for (const char *how : {"copy", "cut", "drop"}) {
        QTest::newRow(qPrintable(QStringLiteral("%1, every line break").arg(QLatin1String(how))))
            << breaks << QString::fromLatin1(how);
        QTest::newRow(qPrintable(QStringLiteral("%1, a lone CR at the end").arg(QLatin1String(how))))
            << QStringLiteral("T\r") << QString::fromLatin1(how);
    }
}

// The whole statement is copied (or cut) and put back after itself (or in
// its place): the box reads back exactly the text copied, each time.
void BoxCopyTest::withinTheBox()
{
    QFETCH(QString, answer);
    QFETCH(QString, how);
    QVERIFY(compose(answer));
    const QString statement = m_box->contents();
    QVERIFY(statement.contains(answer));

    m_box->setFocus();
    m_box->selectAll();
    if (how == QLatin1String("cut")) {
        QTest::keyClick(m_box, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(m_box->contents(), QString());
        QTest::keyClick(m_box, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(m_box->contents(), statement);
    } else {
        QTest::keyClick(m_box, Qt::Key_C, Qt::ControlModifier);
        if (how == QLatin1String("drop")) {
            dropAt(m_box->document()->characterCount() - 1);
        } else {
            m_box->moveCursor(QTextCursor::End);
            QTest::keyClick(m_box, Qt::Key_V, Qt::ControlModifier);
        }
        QCOMPARE(m_box->contents(), statement + statement);
    }
    // The paste is one step: undone, the statement is as it was.
    m_box->undo();
    QCOMPARE(m_box->contents(), how == QLatin1String("cut") ? QString() : statement);
}

// Other programs read the exact characters as plain text, lines separated by LF.
void BoxCopyTest::toOtherPrograms()
{
    const QString answer = QStringLiteral("A\rB\nC") + QChar::LineSeparator + u'D' + QChar::ParagraphSeparator + u'E';
    QVERIFY(compose(answer));
    m_box->selectAll();
    QTest::keyClick(m_box, Qt::Key_C, Qt::ControlModifier);
    QString expected = m_box->contents();
    expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QCOMPARE(QGuiApplication::clipboard()->text(), expected);
    QVERIFY(QGuiApplication::clipboard()->text().contains(answer));
}

// Plain text from another program: its line breaks become the box's lines.
void BoxCopyTest::fromOtherPrograms()
{
    QGuiApplication::clipboard()->setText(QStringLiteral("ONE\nTWO\r\nTHREE"));
    m_box->setFocus();
    QTest::keyClick(m_box, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(m_box->document()->blockCount(), 3);
    QCOMPARE(m_box->contents(), QStringLiteral("ONE\r\nTWO\r\nTHREE"));
}

QTEST_MAIN(BoxCopyTest)
#include "tst_boxcopy.moc"
