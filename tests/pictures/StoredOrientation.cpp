// How a picture is stored so that an orientation tag shows it upright, made with Qt's own turns.
#include "tests/pictures/StoredOrientation.h"

#include <QTransform>

namespace tagged {

namespace {

QImage Transposed(const QImage& image) {
    QImage out(image.height(), image.width(), image.format());
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            out.setPixel(y, x, image.pixel(x, y));
    return out;
}

} // namespace

QImage StoredFor(const QImage& upright, int orientation) {
    // Qt's rotate() turns clockwise on screen, y pointing down.
    const auto turned = [&](qreal degrees) {
        return upright.transformed(QTransform().rotate(degrees));
    };
    switch (orientation) {
    case 2: // mirrored
        return upright.mirrored(true, false);
    case 3: // half a turn
        return upright.mirrored(true, true);
    case 4: // flipped top to bottom
        return upright.mirrored(false, true);
    case 5: // across the main diagonal
        return Transposed(upright);
    case 6: // shown turned clockwise, so stored turned the other way
        return turned(-90);
    case 7: // across the other diagonal: a transpose turned half round
        return Transposed(upright).mirrored(true, true);
    case 8: // shown turned anticlockwise
        return turned(90);
    default:
        return upright;
    }
}

} // namespace tagged
