// Fuzzes the JPEG reader: arbitrary bytes through libjpeg and the area-averaging reduction.
#include "AreaReducer.h"
#include "JpegReader.h"

#include <cstdio>
#include <vector>

namespace {

class Sink : public picture::helper::RowSink {
  public:
    picture::helper::Size Plan(picture::helper::Size) override { return {400, 300}; }
    void Start(picture::helper::Size decoded, picture::helper::Layout layout) override {
        reducers_.emplace_back(decoded, picture::helper::Size{400, 300}, layout);
        reducers_.emplace_back(decoded, picture::helper::Size{160, 100}, layout);
    }
    void Row(const std::uint8_t* row) override {
        for (picture::helper::AreaReducer& r : reducers_)
            r.AddRow(row);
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
