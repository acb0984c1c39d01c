// SPDX-License-Identifier: MIT
// Every control where the layout table puts it, with its caption, font and state.
#include "checkbox.h"
#include "exitpicture.h"
#include "formfixture.h"
#include "pushbutton.h"

#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QTest>

#include <optional>

// Builds the form once and checks it against a table of expected controls. Each row of
// control_data is tagged with a control's object name, which control and captionFits use to find
// the widget: the first compares class, parent, place, caption and font, the second whether the
// caption can be drawn in full. The remaining slots check what the table can't hold, such as
// window flags, tab order, stacking and painted pixels. Qt Test runs the slots in the order
// declared here, all on the same window, so a check that changes the window has to put it back.
class LayoutTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { m_fixture.reset(); }
    void control_data();
    void control();
    // Reuses the placement table, so a control added there is also checked for a clipped caption.
    void captionFits_data() { control_data(); }
    void captionFits();
    void window();
    void tabOrderAndFocus();
    void transcriptBox();
    void labelsAndFrames();
    void picture();
    void checkBoxTogglesAnywhere_data();
    void checkBoxTogglesAnywhere();

private:
    // One window for every check: none of them changes it for long.
    std::optional<FormFixture> m_fixture;
    // Set in initTestCase from m_fixture and not deleted here; the checks use it without testing
    // for null.
    Form1 *m_form = nullptr;
};

// Runs before all checks. If the window fails to show, QVERIFY returns before m_form is set, and
// Qt Test then runs none of the checks that would use it.
void LayoutTest::initTestCase()
{
    m_fixture.emplace();
    QVERIFY(m_fixture->shown());
    m_form = m_fixture->form();
}

// Pixels are the layout's twips divided by 15.
void LayoutTest::control_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("family");
    QTest::addColumn<qreal>("points");

    const QString fgd = QStringLiteral("Franklin Gothic Demi");
    // The first argument is both the row's tag and the object name looked up later, so it must
    // match the control's name exactly.
    auto row = [](const char *name, const char *kind, const char *parent, QRect geometry, const char *caption,
                  const QString &family, qreal points) {
        QTest::newRow(name) << QString::fromLatin1(kind) << QString::fromLatin1(parent) << geometry
                            << QString::fromUtf8(caption) << family << points;
    };
    row("cmdcomp", "PushButton", "Form1", {216, 400, 97, 65}, "Composite Primary Key", fgd, 8.25);
    row("optcheck", "CheckBox", "Form1", {232, 240, 81, 33}, "Check", fgd, 8.25);
    row("optnull", "CheckBox", "Form1", {232, 200, 81, 33}, "Not &Null", fgd, 8.25);
    // An empty family with 0 points marks a control whose font isn't checked: control skips the
    // font comparisons and captionFits returns early.
    row("Frame3", "QGroupBox", "Form1", {224, 184, 97, 105}, "", QString(), 0);
    row("Picture1", "ExitPicture", "Form1", {680, 352, 97, 113}, "", QString(), 0);
    row("Frame2", "QGroupBox", "Form1", {104, 184, 113, 177}, "", QString(), 0);
    // Geometry is relative to the parent named in the row. This box at (16, 136) inside Frame2,
    // itself at (104, 184), therefore stands at (120, 320) in the form.
    row("optdate", "CheckBox", "Frame2", {16, 136, 81, 33}, "&Date", fgd, 8.25);
    row("optchar", "CheckBox", "Frame2", {16, 16, 81, 33}, "&Char", fgd, 8.25);
    row("optvar", "CheckBox", "Frame2", {16, 56, 81, 33}, "&Varchar2", fgd, 8.25);
    row("optnumber", "CheckBox", "Frame2", {16, 96, 81, 33}, "&Number", fgd, 8.25);
    row("Frame1", "QGroupBox", "Form1", {0, 184, 97, 105}, "", QString(), 0);
    row("optfk", "CheckBox", "Frame1", {8, 56, 81, 33}, "&Foreign Key", fgd, 8.25);
    row("optpk", "CheckBox", "Frame1", {8, 16, 81, 33}, "&Primary Key", fgd, 8.25);
    row("cmdaddfield", "PushButton", "Form1", {112, 400, 97, 65}, "Add &field", fgd, 8.25);
    row("cmdadd", "PushButton", "Form1", {8, 400, 97, 65}, "&Add to statement", fgd, 8.25);
    row("cmdmakenew", "PushButton", "Form1", {8, 80, 105, 65}, "&Make New Table", fgd, 8.25);
    row("Text1", "TranscriptBox", "Form1", {328, 8, 457, 465}, "", QStringLiteral("Arial"), 9);
    // Labels size themselves to their text: only the position is fixed.
    row("Label3", "QLabel", "Form1", {136, 32, 0, 0}, "Coded by Merrowby", QStringLiteral("Ravie"), 8.25);
    row("Label2", "QLabel", "Form1", {136, 8, 0, 0}, "Version 1.0", QStringLiteral("Ravie"), 8.25);
    row("Label1", "QLabel", "Form1", {8, 16, 0, 0}, "Tabwright", QStringLiteral("Rockwell Condensed"), 24);
}

// Gives the caption as set, with the ampersand that marks the shortcut letter still in it, as in
// "&Date". The QAbstractButton branch serves push buttons and check boxes alike; a widget of
// another kind, such as Text1, gives an empty string, which matches its row.
QString captionOf(const QWidget *w)
{
    if (auto *b = qobject_cast<const QAbstractButton *>(w))
        return b->text();
    if (auto *l = qobject_cast<const QLabel *>(w))
        return l->text();
    if (auto *g = qobject_cast<const QGroupBox *>(w))
        return g->title();
    return QString();
}

void LayoutTest::control()
{
    QFETCH(QString, kind);
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);
    QFETCH(QString, family);
    QFETCH(qreal, points);

    // The search goes through nested children too, so boxes inside the frames are found from the
    // form.
    auto *w = m_form->findChild<QWidget *>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(w);
    // The meta-object names the actual class, so a plain QPushButton where PushButton is expected
    // fails here.
    QCOMPARE(QString::fromLatin1(w->metaObject()->className()), kind);
    QCOMPARE(w->parentWidget()->objectName(), parent);
    // A row with size 0 x 0, such as Label2's, counts as empty and has only its position compared;
    // 97 x 65 has all four numbers compared.
    if (geometry.size().isEmpty())
        QCOMPARE(w->pos(), geometry.topLeft());
    else
        QCOMPARE(w->geometry(), geometry);
    QCOMPARE(captionOf(w), caption);
    if (!family.isEmpty()) {
        // The classic family where it is installed, otherwise its registered look-alike.
        const QString installed = QFontDatabase::hasFamily(family) ? family : QFont::substitute(family);
        QCOMPARE(w->font().family().toLower(), installed.toLower());
        QCOMPARE(w->font().pointSizeF(), points);
        QVERIFY2(w->font().weight() == QFont::Normal, "fonts are requested at regular weight");
    }
    // Holds only while no earlier check leaves a box ticked.
    if (auto *box = qobject_cast<QCheckBox *>(w))
        QCOMPARE(box->checkState(), Qt::Unchecked);
    if (auto *button = qobject_cast<QPushButton *>(w)) {
        QVERIFY(!button->isDefault());
        QVERIFY(!button->autoDefault());
    }
}

// Each caption is drawn in full: the free stand-in fonts must not clip it.
void LayoutTest::captionFits()
{
    QFETCH(QString, family);
    auto *w = m_form->findChild<QWidget *>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(w);
    if (family.isEmpty())
        return;

    // A missing font package shows up as Qt's last-resort fallback.
    const QString shown = QFontInfo(w->font()).family();
    // QFont::substitute returns the family itself when no substitute is registered. A family
    // neither installed nor substituted thus stays as it is and fails the hasFamily check below.
    const QString installed = QFontDatabase::hasFamily(family) ? family : QFont::substitute(family);
    QCOMPARE(shown.toLower(), installed.toLower());
    QVERIFY2(QFontDatabase::hasFamily(installed), qPrintable(installed));
    // Captions are drawn without fallback fonts, so the face itself must hold every letter.
    const QFontMetrics metrics(w->font());
    // Goes over the raw caption, so the font needs a glyph for the blank and the ampersand as
    // well.
    for (QChar c : captionOf(w))
        QVERIFY2(metrics.inFont(c), qPrintable(QStringLiteral("no glyph for '%1'").arg(c)));

    if (auto *button = qobject_cast<PushButton *>(w)) {
        // Measures the text with the button's own rectangle and flags, so the result follows the
        // layout those flags ask for. Text that needs more room gives a rectangle reaching outside
        // the given one, which contains() then rejects.
        const QRect room = button->captionRect();
        const QRect needed = button->fontMetrics().boundingRect(room, button->captionFlags(), button->text());
        QVERIFY2(room.contains(needed), qPrintable(QStringLiteral("needs %1x%2 in %3x%4")
                                                       .arg(needed.width()).arg(needed.height())
                                                       .arg(room.width()).arg(room.height())));
    } else if (auto *box = qobject_cast<QCheckBox *>(w)) {
        QVERIFY2(box->sizeHint().width() <= box->width(), qPrintable(QString::number(box->sizeHint().width())));
        QVERIFY(box->sizeHint().height() <= box->height());
    } else if (auto *label = qobject_cast<QLabel *>(w)) {
        QCOMPARE(label->size(), label->sizeHint());
        // Only direct children are compared, because their geometry shares the label's
        // coordinates; widgets inside a frame are measured from that frame.
        for (QWidget *other : m_form->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (other != label)
                QVERIFY2(!other->geometry().intersects(label->geometry()), qPrintable(other->objectName()));
        }
    }
}

void LayoutTest::window()
{
    QCOMPARE(m_form->windowTitle(), QStringLiteral("Tabwright"));
    QCOMPARE(m_form->size(), QSize(799, 478));
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    QCOMPARE(m_form->minimumSize(), QSize(799, 478));
    QCOMPARE(m_form->maximumSize(), QSize(799, 478));
    const Qt::WindowFlags flags = m_form->windowFlags();
    QVERIFY(flags & Qt::WindowTitleHint);
    QVERIFY(flags & Qt::WindowSystemMenuHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(!m_form->windowIcon().isNull());
    QVERIFY(m_form->windowIcon().availableSizes().contains(QSize(32, 32)));
}

void LayoutTest::tabOrderAndFocus()
{
    const QStringList expected = {"Text1",   "cmdmakenew", "cmdadd",  "cmdaddfield", "optpk",    "optfk", "optnumber",
                                  "optvar",  "optchar",    "optdate", "optnull",     "optcheck", "cmdcomp"};
    auto *text = m_form->findChild<QWidget *>(QStringLiteral("Text1"));
    // Depends on running before checkBoxTogglesAnywhere, whose mouse clicks could move the focus;
    // the checks ahead of this one send no input.
    QVERIFY(text->hasFocus());
    QStringList order;
    QWidget *w = text;
    // The focus chain is a ring, so the walk ends when it is back at Text1. The body runs first
    // because the start already equals the end condition. Widgets that don't take Tab, such as the
    // labels, are in the ring too and are filtered out.
    do {
        if (w->focusPolicy() & Qt::TabFocus && w->isVisibleTo(m_form))
            order << w->objectName();
        w = w->nextInFocusChain();
    } while (w != text);
    QCOMPARE(order, expected);
}

void LayoutTest::transcriptBox()
{
    auto *text = m_form->findChild<TranscriptBox *>(QStringLiteral("Text1"));
    QVERIFY(text->document()->isEmpty());
    QCOMPARE(text->palette().color(QPalette::Text), QColor(255, 0, 0));
    QCOMPARE(text->palette().color(QPalette::Base), QColor(0, 0, 0));
    QCOMPARE(text->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(text->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(text->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QVERIFY(!text->isReadOnly());
    // Zero means no limit; with a positive count the oldest lines would be dropped from a long
    // statement.
    QCOMPARE(text->maximumBlockCount(), 0);

    // The palette alone doesn't prove what is painted, so one pixel of the empty box is read as
    // well, at (228, 155) on a screen of ratio 1, away from the caret at the top left.
    const QImage shot = text->grab().toImage();
    QCOMPARE(shot.pixelColor(text->width() / 2, text->height() / 3), QColor(0, 0, 0));
}

void LayoutTest::labelsAndFrames()
{
    auto *label1 = m_form->findChild<QLabel *>(QStringLiteral("Label1"));
    QCOMPARE(label1->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    for (const char *name : {"Frame1", "Frame2", "Frame3"})
        QVERIFY(m_form->findChild<QGroupBox *>(QLatin1String(name))->title().isEmpty());

    // Not Null and Check share Frame3's area and are drawn in front of it.
    auto *frame3 = m_form->findChild<QWidget *>(QStringLiteral("Frame3"));
    for (const char *name : {"optnull", "optcheck"}) {
        auto *box = m_form->findChild<QWidget *>(QLatin1String(name));
        QVERIFY(frame3->geometry().contains(box->geometry()));
        // childAt returns the topmost child at a point, so this fails if the frame is stacked
        // above the box.
        QCOMPARE(m_form->childAt(box->geometry().center()), box);
    }
}

void LayoutTest::picture()
{
    auto *picture = m_form->findChild<ExitPicture *>(QStringLiteral("Picture1"));
    auto *text = m_form->findChild<QWidget *>(QStringLiteral("Text1"));
    QVERIFY(text->geometry().contains(picture->geometry()));
    QCOMPARE(m_form->childAt(picture->geometry().center()), picture);
    // bottomRight() is the last pixel inside the rectangle, here (776, 464), so the picture must
    // be in front of Text1 right to its corner.
    QCOMPARE(m_form->childAt(picture->geometry().bottomRight()), picture);
    QCOMPARE(picture->cursor().shape(), Qt::CrossCursor);
    QCOMPARE(picture->focusPolicy(), Qt::NoFocus);

    // The drawing is 102 x 116 logical pixels, drawn unscaled from the top left
    // and so clipped by the control; on a high-density screen the double-size
    // drawing is used, so the picture stays sharp.
    const QImage drawing(QStringLiteral(":/images/dragon.png"));
    const QImage large(QStringLiteral(":/images/dragon@2x.png"));
    QCOMPARE(drawing.size(), QSize(102, 116));
    QCOMPARE(large.size(), QSize(204, 232));
    QCOMPARE(drawing.pixelColor(0, 0), QColor(0, 0, 0));

    const qreal ratio = picture->devicePixelRatioF();
    const QImage shown = picture->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The grab is in device pixels: at ratio 2 it is 194 x 226.
    QCOMPARE(shown.size(), (QSizeF(97, 113) * ratio).toSize());
    if (ratio == 1.0 || ratio == 2.0) {
        const QImage &source = ratio == 1.0 ? drawing : large;
        // At ratio 1 this compares the top left 97 x 113 of the 102 x 116 drawing, leaving out 5
        // columns and 3 rows. Both sides are converted to one format so that only the colours
        // count.
        QCOMPARE(shown, source.copy(QRect(QPoint(0, 0), shown.size())).convertToFormat(QImage::Format_RGB32));
    } else {
        // Between the two: closer to the large drawing scaled down than to the small one scaled up.
        const QSize full = (QSizeF(102, 116) * ratio).toSize();
        // Adds up the grey differences of all pixels after scaling the source to the full size,
        // 153 x 174 at ratio 1.5, and cutting it to what is shown. Exact equality would depend on
        // how the scaling rounds, so only the two sums are compared.
        auto distance = [&shown](const QImage &source, const QSize &full) {
            const QImage scaled = source.scaled(full, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                      .copy(QRect(QPoint(0, 0), shown.size()))
                                      .convertToFormat(QImage::Format_RGB32);
            qint64 sum = 0;
            for (int y = 0; y < shown.height(); ++y)
                for (int x = 0; x < shown.width(); ++x)
                    sum += qAbs(qGray(shown.pixel(x, y)) - qGray(scaled.pixel(x, y)));
            return sum;
        };
        QVERIFY(distance(large, full) < distance(drawing, full));
    }
}

// Points are relative to the box, 81 x 33 pixels, and lie near its edges, because a plain
// QCheckBox reacts only over its indicator and caption.
void LayoutTest::checkBoxTogglesAnywhere_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QPoint>("where");
    QTest::newRow("right edge of Char") << "optchar" << QPoint(79, 16);
    QTest::newRow("bottom of Check") << "optcheck" << QPoint(40, 31);
    QTest::newRow("top left of Foreign Key") << "optfk" << QPoint(1, 1);
}

void LayoutTest::checkBoxTogglesAnywhere()
{
    QFETCH(QString, name);
    QFETCH(QPoint, where);
    auto *box = m_form->findChild<QCheckBox *>(name);
    QVERIFY(!box->isChecked());
    QTest::mouseClick(box, Qt::LeftButton, {}, where);
    QVERIFY(box->isChecked());
    // The second click shows that the same point also unticks, and leaves the shared window as it
    // was.
    QTest::mouseClick(box, Qt::LeftButton, {}, where);
    QVERIFY(!box->isChecked());
}

// Supplies main() with a QApplication. The moc include after it is needed because a class with
// Q_OBJECT is defined in this source file rather than in a header.
QTEST_MAIN(LayoutTest)
#include "tst_layout.moc"
