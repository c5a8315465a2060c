// A picture file opened on a thread of its own: on a stalled mount (a network file system whose
// server went away) open() may not answer for as long as the mount is silent, and no caller may
// wait for it. Its answer is told through a descriptor, so that an event loop and poll() alike
// can wait for it together with everything else.
#pragma once

#include "util/ReadOnlyFile.h"

#include <memory>
#include <optional>
#include <string>

namespace picture::runner {

class FileOpening {
  public:
    // Starts opening path (util::ReadOnlyFile).
    explicit FileOpening(const std::string& path);
    // Abandons the open: the file, should it open after all, is closed unseen, and the thread
    // that sits in open() is left there.
    ~FileOpening();
    FileOpening(const FileOpening&) = delete;
    FileOpening& operator=(const FileOpening&) = delete;

    // Readable once the open has answered, and from then on.
    int ReadyDescriptor() const;
    // The file, open or not, once the open has answered (once); nothing before.
    std::optional<util::ReadOnlyFile> Take();

  private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
};

} // namespace picture::runner
