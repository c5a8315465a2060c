// A picture file opened off the calling thread.
#include "picture/client/PictureOpen.h"

#include <mutex>
#include <system_error>
#include <thread>

namespace picture::client {

namespace {

class Opening : public PictureOpening {
  public:
    explicit Opening(std::function<void(util::ReadOnlyFile)> done) : done_(std::move(done)) {}

    void Abandon() override {
        const std::lock_guard lock(mutex_);
        abandoned_ = true;
    }

    // On the worker, once the open answered: handed to context's thread unless abandoned, which
    // the owner does before context goes, so context is alive while it is posted to.
    static void Deliver(const std::shared_ptr<Opening>& self, QObject* context,
                        util::ReadOnlyFile opened) {
        // Shared, so that a call dropped with context still closes the file.
        auto file = std::make_shared<util::ReadOnlyFile>(std::move(opened));
        const std::lock_guard lock(self->mutex_);
        if (self->abandoned_) {
            return;
        }
        QMetaObject::invokeMethod(
            context, [self, file] { self->Done(std::move(*file)); }, Qt::QueuedConnection);
    }

  private:
    void Done(util::ReadOnlyFile file) {
        {
            const std::lock_guard lock(mutex_);
            if (abandoned_) {
                return;
            }
            abandoned_ = true; // called once
        }
        done_(std::move(file));
    }

    std::mutex mutex_;
    bool abandoned_ = false;
    std::function<void(util::ReadOnlyFile)> done_;
};

} // namespace

std::shared_ptr<PictureOpening> OpenInBackground(QObject* context, const QByteArray& path,
                                                 std::function<void(util::ReadOnlyFile)> done) {
    auto opening = std::make_shared<Opening>(std::move(done));
    const auto open = [opening, context, path] {
        Opening::Deliver(opening, context, util::ReadOnlyFile(path.constData()));
    };
    try {
        // Never joined: a thread that sits in open() on a silent mount is left there.
        std::thread(open).detach();
    } catch (const std::system_error&) {
        open(); // no thread to spare: the open at least still answers through the event loop
    }
    return opening;
}

} // namespace picture::client
