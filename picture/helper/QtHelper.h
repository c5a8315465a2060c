// Hands a load the helper does not decode itself over to the Qt helper.
#pragma once

namespace picture::helper {

// Replaces this process with the Qt helper that lies beside it, given the same command line and
// standard input and output: the load stays one process, still before any limit is given up.
// Returns only when the Qt helper cannot be run, after saying why on standard error.
void RunQtHelper(char** argv);

} // namespace picture::helper
