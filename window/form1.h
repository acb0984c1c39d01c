// SPDX-License-Identifier: MIT
#pragma once

#include "addpreview.h"
#include "composer.h"
#include "inputorder.h"
#include "promptdialog.h"
#include "texttranscript.h"

#include <QWidget>

class CheckBox;
class ExitPicture;
class QGroupBox;
class QLabel;
class PushButton;
class TranscriptBox;

// The one window. It only turns clicks into Composer calls; the composer
// asks its questions through prompts this window owns.
class Form1 : public QWidget {
    Q_OBJECT
public:
    explicit Form1(QWidget *parent = nullptr);

private:
    // One slot for each button.
    void makeNewTable();
    void addToStatement();
    void addField();
    void compositeKey();
    FieldOptions options() const;

    TranscriptBox *Text1;
    QGroupBox *Frame1;
    QGroupBox *Frame2;
    QGroupBox *Frame3;
    PushButton *cmdmakenew;
    PushButton *cmdadd;
    PushButton *cmdaddfield;
    PushButton *cmdcomp;
    CheckBox *optpk;
    CheckBox *optfk;
    CheckBox *optnumber;
    CheckBox *optvar;
    CheckBox *optchar;
    CheckBox *optdate;
    CheckBox *optnull;
    CheckBox *optcheck;
    ExitPicture *Picture1;
    QLabel *Label1;
    QLabel *Label2;
    QLabel *Label3;

    Composer m_composer;
    InputOrder m_order;
    WindowPrompter m_prompter;
    TextTranscript m_transcript;
    AddPreview *m_preview = nullptr;
};
