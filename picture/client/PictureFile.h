// Opens a picture file for reading, failing with a message that names the file and the reason.
#pragma once

#include <QString>

#include <cstdio>
#include <memory>

namespace picture::client {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Throws tk::Exception, e.g. `Cannot open file "/x/y.jpg". No such file or directory`.
FilePtr OpenPictureFile(const QString& path);

} // namespace picture::client
