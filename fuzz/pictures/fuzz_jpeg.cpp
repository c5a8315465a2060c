// Fuzzes the JPEG reader: arbitrary bytes through libjpeg and the area-averaging reduction.
#include "AreaReducer.h"
#include "JpegReader.h"

#include <cstdio>
#include <vector>

namespace {

class Sink : public picture::helper::JpegRowSink {
  public:
    QSize Plan(QSize) override { return QSize(400, 300); }
    void Start(QSize decoded) override {
        reducers_.emplace_back(decoded, QSize(400, 300));
        reducers_.emplace_back(decoded, QSize(160, 100));
    }
    void Row(const std::uint8_t* rgb) override {
        for (picture::helper::AreaReducer& r : reducers_)
            r.AddRow(rgb);
    }

  private:
    std::vector<picture::helper::AreaReducer> reducers_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    std::FILE* f = fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
    if (!f)
        return 0;
    try {
        Sink sink;
        picture::helper::DecodeJpeg(f, sink);
    } catch (const picture::helper::JpegError&) {
    }
    std::fclose(f);
    return 0;
}
