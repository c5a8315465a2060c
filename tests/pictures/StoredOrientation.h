// How a picture is stored so that an orientation tag shows it upright, made with Qt's own turns.
#pragma once

#include <QImage>

namespace tagged {

// The stored picture that the tag's value (1 to 8) shows as upright.
QImage StoredFor(const QImage& upright, int orientation);

} // namespace tagged
