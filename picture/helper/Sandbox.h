// Confines the helper once its decoders are ready: a decoder that runs hostile code can read its
// picture and write its reply, and nothing more.
#pragma once

#include <string>
#include <vector>

namespace picture::helper {

// Call first in main(). Asks the kernel to kill the helper when its game ends, and checks that
// the game named by protocol::kGamePidVariable is still its parent and that the helper holds no
// descriptor but standard input, output and error. False (after saying why on standard error)
// when any of that fails: the helper must then end without reading its picture.
[[nodiscard]] bool StartConfined();

// What the decoders of one load still do once the helper is locked down.
struct Needs {
    // Qt's readers and painter run (the Qt helper); otherwise only the helper's own decoders.
    bool qt = false;
    // System font files and folders that text is drawn from (vector kinds). Empty: the load
    // opens no file at all.
    std::vector<std::string> fonts;
    // Starts, once the files are confined and before the filter, the only threads the load may
    // have: none can be started afterwards.
    void (*startThreads)() = nullptr;
};

// Whether this kernel confines opening by path (Landlock).
bool KernelHasLandlock();

// From here on the helper may read the descriptors it holds, write to standard output and error,
// and use memory; with needs.fonts, also open the font files read-only where Landlock confines
// opening to them. Every other system call ends the process. False (after saying why on
// standard error) when a step failed; the one step allowed to be missing is Landlock on a kernel
// without it. The helper must not decode after a false.
[[nodiscard]] bool LockDown(const Needs& needs);

} // namespace picture::helper
