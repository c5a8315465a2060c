// The picture helper started as the game starts it, and waited for to its end: for programs that
// have no event loop to keep alive.
#pragma once

#include "picture/client/HelperCall.h"
#include "picture/client/HelperLaunch.h"
#include "picture/client/LoadFailure.h"
#include "picture/client/ReplyReader.h"
#include "picture/client/StderrTail.h"
#include "picture/protocol/FitInside.h"
#include "picture/protocol/HelperRequest.h"

#include <string>
#include <variant>
#include <vector>

#include <sys/resource.h>

namespace picture::blocking {

// Runs helper with arguments (HelperArguments) on picture, an open descriptor, with the game's
// environment and limits (HelperLaunch.h), feeding its reply to reader as it arrives, until it
// ends or the budget's wall clock runs out: then it is killed, waited for briefly and given up on.
// No wait outlasts the budget by more than that. A lower addressSpace than the game's proves that
// a decoder keeps within it. With stderrTail, the tail of what the helper wrote on its standard
// error is left there; errno of a start that failed is the end's value.
client::HelperEnd RunHelper(const std::string& helper, const std::vector<std::string>& arguments,
                            int picture, client::LoadBudget budget, client::ReplyReader& reader,
                            rlim_t addressSpace = client::kAddressSpace,
                            client::StderrTail* stderrTail = nullptr);

// Loads the picture at path as the game does, rendered at each of sizes, and waits for it: the
// picture, or why not, and then its trace on standard error (LoadTrace.h). format is its
// extension in lower case.
std::variant<client::ReplyPicture, client::LoadFailure>
LoadReply(const std::string& path, protocol::PictureKind kind, const std::string& format,
          const std::vector<protocol::Size>& sizes, client::LoadBudget budget);

} // namespace picture::blocking
