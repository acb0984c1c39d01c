// SPDX-License-Identifier: MIT
#include "addpreview.h"
#include "checker.h"
#include "composer.h"
#include "excerpt.h"
#include "pendingtip.h"
#include "transcript.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QPushButton>

namespace {

// Long enough to pass over the keys of a word typed at a normal pace. On a
// box so large that making the preview takes a while, typing must have
// paused for several times that while, so that it is seldom held up.
constexpr int typingPauseMilliseconds = 300;
constexpr int pausesPerPreview = 4;

// A sentence names the name or value it is about; one pasted at megabytes is
// named by its head, as the preview shows the line.
constexpr qsizetype longestNamed = 60;

QString sentenceOf(const Finding &finding)
{
    QString sentence = QString::fromStdString(finding.sentence);
    const QString subject = QString::fromStdString(finding.subject);
    const Excerpt head = excerpt(subject, longestNamed);
    if (head.left > 0)
        sentence.replace(subject, head.shown + QChar(0x2026));
    return sentence;
}

} // namespace

AddPreview::AddPreview(QPushButton *button, const Composer &composer, const Transcript &transcript)
    : QObject(button), m_button(button), m_composer(composer), m_transcript(transcript)
{
    m_pause.setSingleShot(true);
    m_pause.setInterval(typingPauseMilliseconds);
    connect(&m_pause, &QTimer::timeout, this, [this] {
        if (m_stale)
            show();
    });
    button->installEventFilter(this);
    show();
}

void AddPreview::update()
{
    m_stale = true;
    show();
}

void AddPreview::boxChanged()
{
    m_stale = true;
    // With nothing pending there is nothing to judge: only whether the box is empty changes what a press adds.
    if (m_composer.pending.empty())
        show();
    else
        m_pause.start();
}

QStringList AddPreview::refusals()
{
    if (m_stale)
        show();
    return m_refusals;
}

bool AddPreview::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_button && m_stale && (event->type() == QEvent::ToolTip || event->type() == QEvent::FocusIn))
        show();
    return false;
}

void AddPreview::show()
{
    m_pause.stop();
    m_refusals.clear();
    if (!m_composer.pending.empty()) {
        QElapsedTimer took;
        took.start();
        for (const Finding &finding : ::refusals(m_transcript.text(), m_composer.pending))
            m_refusals << sentenceOf(finding);
        m_pause.setInterval(int(qMax<qint64>(typingPauseMilliseconds, took.elapsed() * pausesPerPreview)));
    }
    m_stale = false;
    showPending(m_button, m_composer.pending, m_transcript.isempty(), m_refusals);
}
