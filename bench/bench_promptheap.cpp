// SPDX-License-Identifier: MIT
// The heap in use across many prompts answered: Make New Table pressed and
// its prompt answered, over and over, in the real window. Prints the bytes in
// use (glibc's malloc_info, every arena) after a warm-up, after a first round of prompts and
// after a second; a second round that ends no higher than the first, beyond
// the allocator's own noise, leaks nothing. Runs on the platform Qt picks
// (QT_QPA_PLATFORM); on a real X server each prompt is shown by the server.
//
//   bench_promptheap [prompts per round]     (2000 unless given)
#include "answers.h"
#include "form1.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTest>

#include <malloc.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Every arena's, not the main one's alone as mallinfo2 gives: Qt's D-Bus
// thread allocates in one of its own. From malloc_info's totals, which come
// last: what the arenas hold from the system, less what is free in them,
// and the blocks mapped one by one.
std::size_t heapInUse()
{
    malloc_trim(0);
    char *report = nullptr;
    std::size_t length = 0;
    FILE *out = open_memstream(&report, &length);
    malloc_info(0, out);
    std::fclose(out);
    const QByteArray xml(report, qsizetype(length));
    std::free(report);
    const auto last = [&xml](const char *element) {
        const qsizetype at = xml.lastIndexOf(element);
        const qsizetype size = xml.indexOf("size=\"", at) + 6;
        return at < 0 ? 0 : xml.mid(size, xml.indexOf('"', size) - size).toULongLong();
    };
    return last("<system type=\"current\"") - last("<total type=\"fast\"") - last("<total type=\"rest\"") +
           last("<total type=\"mmap\"");
}

// False when a prompt did not open or was not answered.
bool answerPrompts(Form1 &form, int prompts)
{
    auto *makenew = form.findChild<QPushButton *>(QStringLiteral("cmdmakenew"));
    // Painted before it is answered, as a prompt a user reads is: what painting
    // makes (its buttons' icons at their size) counts too.
    const auto painted = [](QDialog *dialog) {
        if (QTest::qWaitForWindowExposed(dialog))
            dialog->repaint();
    };
    const Answers answers = {{QStringLiteral("Enter table name"), QStringLiteral("EMP"), painted}};
    for (int i = 0; i < prompts; ++i) {
        if (answering(answers, [&] { QTest::mouseClick(makenew, Qt::LeftButton); }, Hands::Keyboard) !=
            questionsOf(answers))
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    quietOffscreenSizeHints();
    const int prompts = argc > 1 ? std::atoi(argv[1]) : 2000;
    Form1 form;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) {
        std::fprintf(stderr, "the window was not shown\n");
        return 1;
    }
    if (!answerPrompts(form, 100))
        return 1;
    const std::size_t warm = heapInUse();
    if (!answerPrompts(form, prompts))
        return 1;
    const std::size_t first = heapInUse();
    if (!answerPrompts(form, prompts))
        return 1;
    const std::size_t second = heapInUse();
    std::printf("platform %s, %d prompts a round\n", qPrintable(QGuiApplication::platformName()), prompts);
    std::printf("heap in use after warm-up   %10zu bytes\n", warm);
    std::printf("after the first round       %10zu bytes (%+.1f bytes a prompt)\n", first,
                (double(first) - double(warm)) / prompts);
    std::printf("after the second round      %10zu bytes (%+.1f bytes a prompt)\n", second,
                (double(second) - double(first)) / prompts);
    // The resident size, for comparison: it also counts what the allocator keeps free.
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("VmRSS") || line.startsWith("VmHWM"))
                std::printf("%s\n", line.simplified().constData());
        }
    }
    return 0;
}
