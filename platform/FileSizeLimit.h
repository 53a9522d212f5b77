// What a program does at its start so that the file-size limit (ulimit -f) makes a write fail
// instead of ending the program.
#pragma once

namespace platform {

// A write beyond the limit then fails with EFBIG, which the writers report like any other
// write error, and the user's work stays in the program; by default the system ends the
// program with SIGXFSZ on the spot, leaving its temporary file behind. The signal is caught
// by a handler that does nothing rather than ignored: an ignored signal would stay ignored in
// every program started from here (the toolkit's compilers among them), while a caught one
// is back to the default at exec, so a tool that never looks at its write errors still ends
// by the signal instead of leaving a cut-off file that looks whole. Called first in main by
// every program that writes files.
void failWritesPastFileSizeLimit();

} // namespace platform
