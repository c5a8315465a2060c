// Becoming another program that lies beside this one: the small helper hands a load to the Qt
// helper this way, and picture-info to its Qt version.
#pragma once

namespace picture::helper {

// Replaces this process with the program name found in the folder of the program actually
// running (its own file, not argv[0]), given argv and the same standard input and output.
// Returns only when that program cannot be run, after saying why on standard error.
void ExecBeside(const char* name, char** argv);

} // namespace picture::helper
