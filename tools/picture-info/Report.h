// What picture-info and picture-info-qt share: their command line, and the load, made exactly as
// Load Image makes it, with its outcome printed.
#pragma once

#include "picture/runner/HelperLaunch.h"
#include "picture/runner/KnownKinds.h"

#include <optional>
#include <string>

namespace picture::info {

struct Command {
    std::string path;
    const char* out = nullptr; // where the board's rendering goes, if anywhere
    runner::LoadBudget budget = runner::kUnattended;
};

// [--as-load-image] FILE [OUT.png]; nothing, with the usage said on standard error, for anything
// else.
std::optional<Command> ReadCommand(int argc, char** argv, const char* program);

// What QFileInfo calls the suffix: after the last dot of the file's own name.
std::string SuffixOf(const std::string& path);

// Loads the picture as kind (nothing: no decoder takes its extension), prints "ok<TAB>WxH" or
// "error<TAB>" and the error box's text, and writes the board's rendering where asked. The exit
// status: 0 loaded, 1 not loaded, 2 not written.
int Report(const Command& command, const std::optional<runner::FileKind>& kind);

} // namespace picture::info
