// Confines the helper once its decoders are ready: a decoder that runs hostile code can read
// nothing of the player's, write nothing, start nothing, reach no one, and dies with the game.
#pragma once

#include <string>
#include <vector>

namespace picture::helper {

// Asks the kernel to kill the helper when its parent ends, then makes sure the parent has not
// already ended before that request was made (protocol::kGamePidVariable names the parent it
// should have; without it, being adopted by init means the parent is gone). Call first in main().
void DieWithParent();

// What LockDown managed to apply; a kernel without a mechanism leaves it false.
struct Confinement {
    bool noNewPrivileges = false;
    bool landlock = false;
    bool seccomp = false;
};

// From here on the process may only read files under the readable paths (folders or files) and
// descriptors it already holds; it can open nothing for writing, change no file, run no program,
// create no process (threads remain), open no socket and trace or signal no other process.
// Applies what the kernel offers and never fails: the helper still decodes without it.
Confinement LockDown(const std::vector<std::string>& readable);

} // namespace picture::helper
