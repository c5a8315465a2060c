// The kinds of picture file the table of kinds names, told without asking Qt which readers it has.
#include "picture/runner/KnownKinds.h"

#include "picture/protocol/PictureKinds.h"

namespace picture::runner {

std::optional<FileKind> KnownKindOf(const std::string& suffix) {
    const protocol::KindRow* row = protocol::RowOfExtension(suffix);
    if (row == nullptr) {
        return std::nullopt;
    }
    return FileKind{row->kind, row->qtReader.empty() ? suffix : std::string(row->qtReader)};
}

} // namespace picture::runner
