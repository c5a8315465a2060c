// The kinds decoded whole by their own libraries, without Qt: HEIF, AVIF and JPEG XL.
#include "Codecs.h"

#include "AvifReader.h"
#include "ColourProfile.h"
#include "HeifReader.h"
#include "JxlReader.h"
#include "PictureKinds.h"
#include "Streamed.h"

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
