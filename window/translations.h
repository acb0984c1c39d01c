// SPDX-License-Identifier: MIT
#pragma once

#include <QLocale>

// Qt's own texts (the prompt's OK and Cancel, the text box's context menu)
// in the language of the given locale, from the translations Qt ships, when
// there are any. The program's captions, prompts and SQL have no translation
// and stay as they are. Calling it again replaces the earlier language.
// Needs the QApplication; returns whether a translation was found.
bool useToolkitLanguage(const QLocale &locale = QLocale::system());
