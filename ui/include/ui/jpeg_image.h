#pragma once

#include <QByteArrayView>
#include <QImage>

namespace trelomat {

// Decodes a JPEG picture with libjpeg. Damaged or unsupported data, including data that libjpeg
// could only patch up with a warning, gives a null image instead of a partial picture.
QImage decodeJpeg(QByteArrayView data);

} // namespace trelomat
