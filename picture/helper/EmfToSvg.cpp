// Converts an enhanced metafile into an SVG document with libemf2svg.
#include "EmfToSvg.h"

#include <emf2svg.h>

#include <cstdlib>

namespace picture::helper {

bool EmfToSvg(std::string emf, std::string& svg) {
    char nameSpace[] = ""; // with a prefix, libemf2svg closes some elements without it
    generatorOptions options{};
    options.nameSpace = nameSpace;
    options.verbose = false;
    options.emfplus = false;
    options.svgDelimiter = true;
    options.imgWidth = 0;
    options.imgHeight = 0;

    char* out = nullptr;
    std::size_t outLength = 0;
    const int ok = emf2svg(emf.data(), emf.size(), &out, &outLength, &options);
    if (ok == 0 || out == nullptr || outLength == 0) {
        std::free(out);
        return false;
    }
    svg.assign(out, outLength);
    std::free(out);
    return true;
}

} // namespace picture::helper
