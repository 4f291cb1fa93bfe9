/*
 * Checks the committed banner JPEG and the button bitmaps under TRELOMAT_RESOURCES. The banner
 * must be a baseline JPEG that decodeJpeg turns into a 500 by 120 image identical to what
 * bannerImage returns. Empty, foreign, truncated or corrupted inputs must decode to a null image.
 * Every button bitmap must be a 24-bit BMP of its button's size.
 */
#include "ui/artwork.h"
#include "ui/jpeg_image.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

using namespace trelomat;

namespace {

// An open failure is only a non-fatal expectation, so the function still returns what readAll
// gives, and an unopened file yields an empty array that the caller's own checks then reject.
QByteArray readFile(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

QByteArray committedBanner() {
    return readFile(QStringLiteral(TRELOMAT_RESOURCES "/banner.jpg"));
}

} // namespace

TEST(Banner, IsABaselineJpegOf500By120) {
    const QByteArray data = committedBanner();
    // FF C0 is the JPEG baseline start-of-frame marker and FF C2 the progressive one, so together
    // these two checks require a baseline-only file.
    EXPECT_TRUE(data.contains(QByteArray("\xFF\xC0", 2)));
    EXPECT_FALSE(data.contains(QByteArray("\xFF\xC2", 2)));
    const QImage decoded = decodeJpeg(data);
    EXPECT_EQ(decoded.size(), QSize(500, 120));
    // bannerImage must equal the decoded committed file pixel for pixel.
    EXPECT_EQ(bannerImage(), decoded);
}

TEST(Banner, DecodesThePicturesColours) {
    // The banner's left edge is the window's own dark teal, within JPEG's rounding.
    const QColor edge = decodeJpeg(committedBanner()).pixelColor(2, 115);
    EXPECT_NEAR(edge.red(), 27, 8);
    EXPECT_NEAR(edge.green(), 52, 8);
    EXPECT_NEAR(edge.blue(), 57, 8);
}

TEST(Banner, DamagedDataShowsNothing) {
    const QByteArray data = committedBanner();
    QByteArray scrambled = data;
    // Overwrites 64 bytes from the middle of the file with values cycling from 0xFF down to 0xF9
    // (i % 7 runs 0 to 6), leaving the start of the file unchanged.
    for (qsizetype i = data.size() / 2; i < data.size() / 2 + 64; ++i)
        scrambled[i] = static_cast<char>(0xFF - i % 7);
    QByteArray wrongMarker = data;
    // Byte 1 is the second byte of the start-of-image marker, so the data no longer opens as a
    // JPEG.
    wrongMarker[1] = '\x00';

    EXPECT_TRUE(decodeJpeg(QByteArray()).isNull());
    EXPECT_TRUE(decodeJpeg(QByteArray("not a picture at all")).isNull());
    EXPECT_TRUE(decodeJpeg(wrongMarker).isNull());
    // Two truncations, a 300-byte prefix and half the file, must both fail rather than give a
    // partly drawn picture.
    EXPECT_TRUE(decodeJpeg(data.left(300)).isNull());
    EXPECT_TRUE(decodeJpeg(data.left(data.size() / 2)).isNull());
    EXPECT_TRUE(decodeJpeg(scrambled).isNull());
}

TEST(ButtonArtwork, EveryImageIsA24BitBitmapOfItsButtonsSize) {
    const QDir buttons(QStringLiteral(TRELOMAT_RESOURCES "/buttons"));
    const QStringList files = buttons.entryList({QStringLiteral("*.bmp")});
    // The folder must hold exactly 19 bitmaps, so adding or removing one breaks this count.
    EXPECT_EQ(files.size(), 19);
    for (const QString& name : files) {
        const QByteArray data = readFile(buttons.filePath(name));
        // ASSERT ends this test before data[28] could read past a short file.
        ASSERT_GT(data.size(), 30);
        EXPECT_TRUE(data.startsWith("BM")) << name.toStdString();
        // Offset 28 of a BMP header holds the bits per pixel.
        EXPECT_EQ(data[28], 24) << name.toStdString();
        // The width is chosen by name prefix: "ok52" files are 52 wide, "odznacz" and "zaznacz"
        // files 105, and any other 71; all are 25 high, so a "zaznacz" file must load as 105 by
        // 25.
        const int width =
            name.startsWith(QLatin1String("ok52")) ? 52
            : name.startsWith(QLatin1String("odznacz")) || name.startsWith(QLatin1String("zaznacz"))
                ? 105
                : 71;
        EXPECT_EQ(QImage(buttons.filePath(name)).size(), QSize(width, 25)) << name.toStdString();
    }
}
