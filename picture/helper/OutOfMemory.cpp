// A helper that runs out of memory says so, whichever decoder it was in.
#include "picture/helper/OutOfMemory.h"

#include "picture/helper/Reply.h"

#include <cstdlib>
#include <exception>
#include <new>

#include <unistd.h>

namespace picture::helper {

namespace {

[[noreturn]] void Terminate() {
    if (const std::exception_ptr thrown = std::current_exception()) {
        try {
            std::rethrow_exception(thrown);
        } catch (const std::bad_alloc&) {
            // After a reply already begun this one makes it invalid: such a load stays lost.
            ::_exit(WriteReply(Failed(protocol::Failure::TooLarge)) ? 0 : 1);
        } catch (...) {
        }
    }
    std::abort();
}

} // namespace

void AnswerTooLargeWhenOutOfMemory() {
    std::set_terminate(Terminate);
}

} // namespace picture::helper
