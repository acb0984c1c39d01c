// SPDX-License-Identifier: MIT
#pragma once

#include "answers.h"
#include "fieldoptions.h"
#include "form1.h"
#include "transcriptbox.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>

#include <initializer_list>
#include <memory>
#include <optional>

// The real window, shown and active, for one test function: make it in
// init() and reset it in cleanup(), which deletes the window.
class FormFixture {
public:
    FormFixture() : m_form(std::make_unique<Form1>())
    {
        m_form->show();
        m_shown = QTest::qWaitForWindowActive(m_form.get());
    }

    // False when the window never became active; check it in init().
    bool shown() const { return m_shown; }
    Form1 *form() const { return m_form.get(); }

    template <typename T = QWidget>
    T *control(const char *name) const
    {
        auto *w = m_form->findChild<T *>(QLatin1String(name));
        if (!w)
            qFatal("no control %s", name);
        return w;
    }
    TranscriptBox *text() const { return control<TranscriptBox>("Text1"); }

    // Clicks a button, answers the prompts it opens, and returns their
    // messages: QCOMPARE(press(b, answers), questionsOf(answers)).
    // When a prompt closes the window asks to be active again; that takes a
    // turn of the event loop, which this waits for, as a user would.
    QStringList press(const char *button, const Answers &answers = {}) const
    {
        QStringList asked =
            answering(answers, [&] { QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton); });
        if (!asked.isEmpty() && !QTest::qWaitForWindowActive(m_form.get()))
            asked << QStringLiteral("(the window did not become active again)");
        return asked;
    }

    // Leaves exactly these boxes ticked, clicking the ones that must change;
    // returns whether every box now stands as wanted.
    [[nodiscard]] bool tick(std::initializer_list<const char *> names) const
    {
        FieldOptions wanted;
        for (const char *name : names) {
            const FieldBox *box = fieldbox(name);
            if (!box)
                qFatal("no box %s", name);
            wanted.*box->flag = true;
        }
        return tick(wanted);
    }
    [[nodiscard]] bool tick(const FieldOptions &wanted) const
    {
        bool asWanted = true;
        for (const FieldBox &field : fieldboxes) {
            auto *box = control<QCheckBox>(field.name);
            if (box->isChecked() != wanted.*field.flag)
                QTest::mouseClick(box, Qt::LeftButton);
            asWanted = asWanted && box->isChecked() == wanted.*field.flag;
        }
        return asWanted;
    }

private:
    std::unique_ptr<Form1> m_form;
    bool m_shown = false;
};

// A test class whose every test function gets a fresh window in m_form. A
// class that needs more in init() calls this one's first.
class FormTest : public QObject {
    Q_OBJECT
protected slots:
    void initTestCase() { quietOffscreenSizeHints(); }
    void init()
    {
        m_form.emplace();
        QVERIFY(m_form->shown());
    }
    void cleanup() { m_form.reset(); }

protected:
    TranscriptBox *text() const { return m_form->text(); }

    std::optional<FormFixture> m_form;
};
