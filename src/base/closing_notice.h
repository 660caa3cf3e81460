// Notices whose cause closes the program (a bad index, a picture that
// cannot be read): each asks for the close, yet data can raise the same
// cause thousands of times before the close takes effect. Of each kind the
// run's first is written (and shown, where it has a box); the rest are only
// counted, and the run's end writes one line with their number.
#pragma once

// True for the first notice of `kind` in the run: the caller writes it.
// Later ones are counted. `kind` names the notices in the count line, as
// "KIND: N more before the close, not logged"; it must outlive the run.
bool FirstClosingNotice(const char* kind);
// Writes one count line for each kind that came again; the next notice
// starts a new run.
void EndClosingNotices();
