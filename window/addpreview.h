// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>

struct Composer;
class QPushButton;
class Transcript;

// Keeps Add to statement's preview on the button (its tooltip and accessible
// description): the line it would add and, under it, what Oracle would refuse
// in that line, judged with the box as it stands. Finding the refusals reads
// the whole box, so it is done when the preview is needed, never on each key
// typed into the box: an edit marks the preview stale, and it is made again
// once typing pauses, as the tooltip is about to show, as the button takes
// the focus, and before the line is added. The pause waited for grows with
// what making the preview takes, so that a very large box is seldom held up.
class AddPreview : public QObject {
public:
    AddPreview(QPushButton *button, const Composer &composer, const Transcript &transcript);

    // After an operation: the pending text has changed.
    void update();
    // The box has changed, by hand or by an add, undo or redo.
    void boxChanged();
    // What Oracle would refuse in the pending line, one sentence each, as the box stands now.
    QStringList refusals();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void show();

    QPushButton *m_button;
    const Composer &m_composer;
    const Transcript &m_transcript;
    QStringList m_refusals;
    bool m_stale = true;
    QTimer m_pause; // typing has paused
};
