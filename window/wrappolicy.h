// SPDX-License-Identifier: MIT
#pragma once

class QTextDocument;

// Whether the box breaks its lines anywhere rather than at words.
//
// Qt looks for a word boundary to the end of each unbreakable run on every
// line it wraps, so a long enough run makes word wrapping quadratic: a word of
// a few hundred thousand letters took minutes. Breaking anywhere stays fast at
// any length, so the box breaks anywhere exactly while a word longer than
// longestWrappedWord stands in it.
constexpr int longestWrappedWord = 1000;

// Given a change to the document (as QAbstractTextDocumentLayout::documentChanged
// hears of it) and whether the box breaks anywhere now, says whether it must.
bool breaksAnywhere(const QTextDocument *document, int position, int removed, int added, bool anywhere);
