// SPDX-License-Identifier: MIT
#include "form1.h"
#include "accessibility.h"
#include "checkbox.h"
#include "desktop.h"
#include "exitpicture.h"
#include "fonts.h"
#include "pushbutton.h"
#include "spokenchange.h"
#include "title.h"
#include "transcriptbox.h"
#include "twips.h"
#include "undokeys.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

namespace {

template <typename Control>
Control *place(Control *control, const char *name, const QRect &geometry)
{
    control->setObjectName(QLatin1String(name));
    control->setGeometry(geometry);
    return control;
}

PushButton *button(const QString &caption, const char *name, const QRect &geometry, QWidget *parent)
{
    auto *b = place(new PushButton(caption, parent), name, geometry);
    b->setFont(franklinGothicDemi());
    b->setAutoDefault(false);
    return b;
}

// The description says what ticking the box adds to the column.
CheckBox *checkbox(const QString &caption, const char *name, const QRect &geometry, QWidget *parent,
                   const QString &description)
{
    auto *c = place(new CheckBox(caption, parent), name, geometry);
    c->setFont(franklinGothicDemi());
    c->setAccessibleDescription(description);
    return c;
}

QLabel *label(const QString &caption, const char *name, QPoint at, const QFont &font, QWidget *parent)
{
    auto *l = new QLabel(caption, parent);
    l->setObjectName(QLatin1String(name));
    l->setFont(font);
    l->move(at);
    l->adjustSize();
    return l;
}

QGroupBox *frame(const char *name, const QRect &geometry, QWidget *parent)
{
    return place(new QGroupBox(parent), name, geometry);
}

// Only the small sizes: the window manager's icon property is built from every
// size an icon holds, and decoding the large ones would slow every start.
QIcon cardBoxIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48})
        icon.addFile(QStringLiteral(":/images/cardbox-%1.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace

Form1::Form1(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      // First of all: Qt keeps the first interface it makes for each control.
      Text1((installAccessibility(), new TranscriptBox(this))), m_order(this), m_prompter(this, &m_order), m_transcript(Text1)
{
    installFontSubstitutes();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(applicationTitle());
    setWindowIcon(cardBoxIcon());
    setFixedSize(11985 / twipsPerPixel, 7170 / twipsPerPixel);

    // Made back to front, so later controls are drawn over earlier ones;
    // Text1, made first of all, lies under the picture in its corner.
    place(Text1, "Text1", twips(4920, 120, 6855, 6975));
    Text1->setAccessibleName(tr("Statement"));
    Text1->setAccessibleDescription(tr("The CREATE TABLE statement being built, one generated piece per line; "
                                       "edit and copy it like any text."));
    Text1->setFont(arial());
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text1->setTabChangesFocus(true);
    QPalette transcriptColours = Text1->palette();
    transcriptColours.setColor(QPalette::Text, QColor(255, 0, 0));
    transcriptColours.setColor(QPalette::Base, QColor(0, 0, 0));
    Text1->setPalette(transcriptColours);

    Picture1 = place(new ExitPicture(this), "Picture1", twips(10200, 5280, 1455, 1695));
    Picture1->setAccessibleName(tr("Exit"));
    Picture1->setAccessibleDescription(tr("A silver dragon; clicking it ends Tabwright."));

    Label1 = label(QStringLiteral("Tabwright"), "Label1", twips(120, 240, 0, 0).topLeft(), rockwellCondensed(), this);
    QPalette blue = Label1->palette();
    blue.setColor(QPalette::WindowText, QColor(0, 0, 255));
    Label1->setPalette(blue);
    Label2 = label(QStringLiteral("Version 1.0"), "Label2", twips(2040, 120, 0, 0).topLeft(), ravie(), this);
    Label3 = label(QStringLiteral("Coded by Merrowby"), "Label3", twips(2040, 480, 0, 0).topLeft(), ravie(), this);

    cmdmakenew = button(tr("&Make New Table"), "cmdmakenew", twips(120, 1200, 1575, 975), this);

    Frame1 = frame("Frame1", twips(0, 2760, 1455, 1575), this);
    Frame1->setAccessibleName(tr("Key"));
    optpk = checkbox(tr("&Primary Key"), "optpk", twips(120, 240, 1215, 495), Frame1,
        tr("Adds PRIMARY KEY: the column is the table's key."));
    optfk = checkbox(tr("&Foreign Key"), "optfk", twips(120, 840, 1215, 495), Frame1,
        tr("Adds REFERENCES: the column refers to another table."));

    Frame2 = frame("Frame2", twips(1560, 2760, 1695, 2655), this);
    Frame2->setAccessibleName(tr("Type"));
    optchar = checkbox(tr("&Char"), "optchar", twips(240, 240, 1215, 495), Frame2,
        tr("Adds the type CHAR: text of a fixed length."));
    optvar = checkbox(tr("&Varchar2"), "optvar", twips(240, 840, 1215, 495), Frame2,
        tr("Adds the type VARCHAR2: text up to a length."));
    optnumber = checkbox(tr("&Number"), "optnumber", twips(240, 1440, 1215, 495), Frame2,
        tr("Adds the type NUMBER: up to a number of digits."));
    optdate = checkbox(tr("&Date"), "optdate", twips(240, 2040, 1215, 495), Frame2, tr("Adds the type DATE."));

    Frame3 = frame("Frame3", twips(3360, 2760, 1455, 1575), this);
    // Not Null and Check belong to the window, not to Frame3: the layout draws
    // them in front of the frame, in window coordinates. The frame holds
    // nothing, so it goes unnamed.
    optnull = checkbox(tr("Not &Null"), "optnull", twips(3480, 3000, 1215, 495), this,
        tr("Adds NOT NULL: the column must have a value."));
    optcheck = checkbox(tr("Check"), "optcheck", twips(3480, 3600, 1215, 495), this,
        tr("Adds CHECK: a list of 2 to 5 allowed values."));

    cmdadd = button(tr("&Add to statement"), "cmdadd", twips(120, 6000, 1455, 975), this);
    cmdaddfield = button(tr("Add &field"), "cmdaddfield", twips(1680, 6000, 1455, 975), this);
    cmdcomp = button(tr("Composite Primary Key"), "cmdcomp", twips(3240, 6000, 1455, 975), this);

    // Tab order follows the classic tab indexes; frames, labels and the picture take no focus.
    QWidget *const order[] = {Text1, cmdmakenew, cmdadd, cmdaddfield, optpk, optfk, optnumber,
                              optvar, optchar, optdate, optnull, optcheck, cmdcomp};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    Text1->setFocus();

    connect(cmdmakenew, &QPushButton::clicked, this, &Form1::makeNewTable);
    connect(cmdadd, &QPushButton::clicked, this, &Form1::addToStatement);
    connect(cmdaddfield, &QPushButton::clicked, this, &Form1::addField);
    connect(cmdcomp, &QPushButton::clicked, this, &Form1::compositeKey);
    connect(Picture1, &ExitPicture::clicked, this, [] { QCoreApplication::exit(0); });
    m_preview = new AddPreview(cmdadd, m_composer, m_transcript);
    connect(Text1, &QPlainTextEdit::textChanged, m_preview, &AddPreview::boxChanged);
    undoFromAnywhere(this, Text1);
    Desktop::install(this, [this](QEvent::Type type, quint64 timestamp) { m_order.readAhead(type, timestamp); });
}

// Each press is an operation of the input order, which first settles what an
// input method is composing, so nothing half-composed lands in the box or in
// a prompt; last, the preview shows what is pending.
void Form1::makeNewTable()
{
    {
        InputOrder::Operation operation(m_order);
        m_composer.makenewtable(m_prompter);
    }
    m_preview->update();
}

void Form1::addToStatement()
{
    InputOrder::Operation operation(m_order);
    // Orca reads no change to the box that the user did not type there: say
    // what went in, and what Oracle would refuse in it.
    const QString piece = QString::fromStdString(m_composer.pending);
    const bool boxWasEmpty = Text1->isEmpty();
    const QStringList refused = m_preview->refusals();
    m_composer.addtostatement(m_transcript);
    announce(this, spokenAdd(piece, boxWasEmpty, refused));
    m_preview->update();
}

void Form1::addField()
{
    {
        InputOrder::Operation operation(m_order);
        m_composer.addfield(options(), m_prompter);
    }
    m_preview->update();
}

void Form1::compositeKey()
{
    {
        InputOrder::Operation operation(m_order);
        m_composer.compositekey(m_prompter);
    }
    m_preview->update();
}

// The boxes are read by their names in the one table of boxes and flags.
FieldOptions Form1::options() const
{
    FieldOptions o;
    for (const FieldBox &box : fieldboxes)
        o.*box.flag = findChild<CheckBox *>(QLatin1String(box.name))->isChecked();
    return o;
}
