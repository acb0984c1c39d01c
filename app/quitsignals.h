// SPDX-License-Identifier: MIT
#pragma once

// SIGTERM, SIGINT and SIGHUP end the program as the dragon does: every event
// loop ends (an open prompt is cancelled, so nothing is added), the copied
// statement is handed on as at any quit, and then the program ends with the
// signal's own status, as if the signal had ended it. A second such signal
// ends it at once. Call once the application exists.
void quitOnSignals();

// After the application has ended: ends the process by the signal that asked
// it to quit, if one did; otherwise returns status.
int endAsAsked(int status);
