// The kinds decoded whole by their own libraries, without Qt: HEIF, AVIF and JPEG XL.
#include "picture/helper/Codecs.h"

#include "picture/helper/AvifReader.h"
#include "picture/helper/ColourProfile.h"
#include "picture/helper/HeifReader.h"
#include "picture/helper/JxlReader.h"
#include "picture/helper/Streamed.h"
#include "picture/protocol/PictureKinds.h"

namespace picture::helper {

namespace {

Decoder DecoderFor(const Request& request) {
    switch (protocol::RowOf(request.kind).decoder) {
    case protocol::Decoder::LibHeif:
        return DecodeHeif;
    case protocol::Decoder::LibAvif:
        return DecodeAvif;
    case protocol::Decoder::LibJxl:
        return DecodeJxl;
    default:
        return nullptr;
    }
}

} // namespace

void PrepareCodecs(const Request& request) {
    // lcms2 dates the profiles it makes, and the C library reads the time zone for that.
    PrepareColourProfiles();
    if (protocol::RowOf(request.kind).decoder == protocol::Decoder::LibHeif) {
        PrepareHeif();
    }
}

Result DecodeWithCodecs(const Request& request) {
    const Decoder decoder = DecoderFor(request);
    if (decoder == nullptr || request.sizes.empty()) {
        return Failed(protocol::Failure::NotValid);
    }
    if (!IsPictureFile(request.fd)) {
        return Failed(protocol::Failure::CannotRead);
    }
    return DecodeRows(request, decoder);
}

} // namespace picture::helper
