// Turns Qt's abort when no platform opens into one line of the game's own and a plain exit.
#pragma once

namespace app {

// Alive while the application object is built. Qt's messages are held back meanwhile: when no
// platform plugin can be started (no Wayland compositor, no X server, no plugin), Qt would print
// a misleading hint and abort with a core dump; instead one line naming what could not be reached
// goes to standard error and the process exits with status 1. Once the application object
// stands, the destructor hands the held messages on and restores the previous handler.
class NoDisplayGuard {
  public:
    NoDisplayGuard();
    ~NoDisplayGuard();
    NoDisplayGuard(const NoDisplayGuard&) = delete;
    NoDisplayGuard& operator=(const NoDisplayGuard&) = delete;
    NoDisplayGuard(NoDisplayGuard&&) = delete;
    NoDisplayGuard& operator=(NoDisplayGuard&&) = delete;
};

} // namespace app
