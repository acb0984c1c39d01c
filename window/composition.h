// SPDX-License-Identifier: MIT
#pragma once

// A dead key, a Compose sequence or an input method's composing text must
// never leak into the statement.
//
// settleComposition() commits what an input method shows as being composed,
// where it stands, and forgets a pending dead key or Compose sequence: every
// operation on the box and every prompt starts from there.
void settleComposition();

// Qt's compose handling reads a key before shortcuts do, so a pending dead
// key would turn Alt+M or Ctrl+Z into an accented letter. On X11 this
// settles the composition when an Alt or Ctrl chord arrives, so the
// shortcut acts and nothing composed lands after it. Install once.
void settleCompositionOnChords();
