// A picture file opened off the calling thread: on a stalled mount (a network file system whose
// server went away) open() may not answer for as long as the mount is silent, and the window must
// not wait for it.
#pragma once

#include "util/ReadOnlyFile.h"

#include <QByteArray>
#include <QObject>

#include <functional>
#include <memory>

namespace picture::client {

// An open under way. Abandon it and done is never called; the file, should it open after all, is
// closed unseen.
class PictureOpening {
  public:
    virtual ~PictureOpening() = default;
    virtual void Abandon() = 0;
};

// Opens path (util::ReadOnlyFile) on a thread of its own and calls done with the file, open or not,
// from context's event loop. Abandon the opening before context is destroyed.
std::shared_ptr<PictureOpening> OpenInBackground(QObject* context, const QByteArray& path,
                                                 std::function<void(util::ReadOnlyFile)> done);

} // namespace picture::client
