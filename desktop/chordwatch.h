// SPDX-License-Identifier: MIT
#pragma once

// Qt's compose handling reads a key before shortcuts do, so a pending dead
// key would turn Alt+M or Ctrl+Z into an accented letter. On X11 this
// settles the composition when an Alt or Ctrl chord arrives, so the
// shortcut acts and nothing composed lands after it. Install once.
void settleCompositionOnChords();
