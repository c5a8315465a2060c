// Fuzzes the picture helper's decoding on a file whose extension the first input byte chooses.
#include "Render.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const char* const kSuffixes[] = {"jpg", "bmp", "ico", "png", "gif", "tif", "webp"};
    static QTemporaryDir dir;
    if (size < 1 || !dir.isValid())
        return 0;
    const QString kind = QLatin1String(kSuffixes[data[0] % std::size(kSuffixes)]);
    const QString path = dir.filePath(QStringLiteral("input.") + kind);
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data + 1), qint64(size - 1));
    }
    picture::helper::Request request;
    request.kind = kind;
    request.path = path;
    request.sizes = {QSize(400, 300), QSize(160, 100)};
    picture::helper::Render(request);
    QFile::remove(path);
    return 0;
}
