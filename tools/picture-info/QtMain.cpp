// picture-info-qt: picture-info for the extensions only Qt's list of readers decides; picture-info
// becomes this program with the same command line (see main.cpp there). Qt only tells the kind;
// the load is picture-info's.

#include "picture/client/Extensions.h"
#include "picture/runner/HelperPath.h"
#include "tools/picture-info/Report.h"

#include <QCoreApplication>
#include <QString>

int main(int argc, char** argv) {
    picture::runner::SetBuildTreeHelper(TESSAROLL_BUILD_TREE_HELPER);
    const auto command = picture::info::ReadCommand(argc, argv, "picture-info-qt");
    if (!command) {
        return 2;
    }
    // Qt's readers are listed once its application object knows where its plugins are.
    QCoreApplication app(argc, argv);
    return picture::info::Report(*command, picture::client::KindOf(QString::fromLocal8Bit(
                                               picture::info::SuffixOf(command->path).c_str())));
}
