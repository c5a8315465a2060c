// The picture helper started as the game starts it, and waited for to its end: for programs that
// have no event loop to keep alive.
#pragma once

#include "HelperCall.h"
#include "HelperLaunch.h"
#include "ReplyReader.h"

#include <string>
#include <vector>

#include <sys/resource.h>

namespace picture::blocking {

// Runs helper with arguments (HelperArguments) on picture, an open descriptor, with the game's
// environment and limits (HelperLaunch.h), feeding its reply to reader as it arrives, until it
// ends or the budget's wall clock runs out (then it is killed). A lower addressSpace than the
// game's proves that a decoder keeps within it.
client::HelperEnd RunHelper(const std::string& helper, const std::vector<std::string>& arguments,
                            int picture, client::LoadBudget budget, client::ReplyReader& reader,
                            rlim_t addressSpace = client::kAddressSpace);

} // namespace picture::blocking
