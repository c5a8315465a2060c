// A helper that runs out of memory says so, whichever decoder it was in.
#pragma once

namespace picture::helper {

// Makes an allocation failure that no decoder catches (one thrown through code that may not
// throw, which ends the program) answer as a picture too large, like the failures the decoders
// catch, instead of a crash that would read as a damaged picture. Every other uncaught exception
// still aborts.
void AnswerTooLargeWhenOutOfMemory();

} // namespace picture::helper
