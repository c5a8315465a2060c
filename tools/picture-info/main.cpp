// picture-info: loads a picture exactly as Load Image does and prints "ok<TAB>WxH" or the error
// text.
//
//   picture-info [--as-load-image] FILE [OUT.png]
// OUT.png receives the board's 400 x 300 rendering, over the window's silver where it is
// see-through. The load has the budget of a load nobody waits for, such as the open dialog's
// preview; --as-load-image gives it Load Image's, where the player can cancel.
//
// It makes the game's own load (picture/runner: the same open, helper, limits, reply checks,
// failure texts and trace), waited for with poll() where the game waits from its event loop, and
// links no Qt: checking a picture costs little more than the helper's work. Extensions that only
// Qt's list of readers can place are handed to picture-info-qt, which this program becomes.

#include "picture/helper/ExecBeside.h"
#include "picture/runner/HelperPath.h"
#include "picture/runner/KnownKinds.h"
#include "tools/picture-info/Report.h"

#include <algorithm>
#include <cctype>
#include <string>

int main(int argc, char** argv) {
    // Never installed: the helper of the build tree it was built in.
    picture::runner::SetBuildTreeHelper(TESSAROLL_BUILD_TREE_HELPER);
    const auto command = picture::info::ReadCommand(argc, argv, "picture-info");
    if (!command) {
        return 2;
    }
    std::string format = picture::info::SuffixOf(command->path);
    std::transform(format.begin(), format.end(), format.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const auto kind = picture::runner::KnownKindOf(format);
    if (!kind) {
        picture::helper::ExecBeside("picture-info-qt", argv);
        return 2;
    }
    return picture::info::Report(*command, kind);
}
