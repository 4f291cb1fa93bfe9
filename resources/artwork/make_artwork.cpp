// Draws the program's artwork: the main window's banner (a baseline JPEG written with libjpeg),
// the glyph buttons' images (24-bit BMPs) and the desktop icon in several sizes (PNGs). Run by
// resources/make_artwork.sh; the build only uses the files it made.
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const QColor kWindow(27, 52, 57);     // $39341B
const QColor kList(189, 195, 156);    // $9CC3BD
const QColor kDeepWindow(17, 35, 39); // shadow of the window colour

// Every text in the artwork uses this face at a size in pixels, not points, so a glyph's size is
// the same on any screen. Full hinting snaps the small 11-pixel labels to the pixel grid.
QFont font(int pixelSize, bool bold) {
    QFont result(QStringLiteral("Liberation Sans"));
    result.setPixelSize(pixelSize);
    result.setBold(bold);
    result.setHintingPreference(QFont::PreferFullHinting);
    return result;
}

void writeJpeg(const QImage& picture, const std::string& path) {
    // libjpeg with JCS_RGB and 3 input components reads each scanline as packed R, G, B bytes,
    // while RGB32 rows hold 4 bytes per pixel.
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        throw std::runtime_error("cannot write " + path);
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // The standard error manager ends the program on a libjpeg error instead of throwing to main.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = static_cast<JDIMENSION>(rgb.width());
    info.image_height = static_cast<JDIMENSION>(rgb.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info); // baseline, not progressive
    // TRUE keeps the quantization tables within baseline limits at this quality.
    jpeg_set_quality(&info, 92, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // jpeg_write_scanlines takes non-const rows but only reads them.
        auto* row = const_cast<JSAMPROW>(rgb.constScanLine(static_cast<int>(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // The file is closed only after jpeg_finish_compress has flushed the last bytes into it.
    std::fclose(file);
}

// A strip of film along the banner's right side, its frames holding subtitle-like lines.
void drawFilmStrip(QPainter& painter) {
    // At x 436 and 64 wide, the strip ends at the banner's right edge (500) and spans its full 120
    // height.
    const QRectF strip(436, 0, 64, 120);
    painter.fillRect(strip, kDeepWindow);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kList.darker(160));
    // Ten rows of sprocket holes at y = 4, 16, … 112, one hole at each edge of the strip.
    for (int y = 4; y < 120; y += 12) {
        painter.drawRoundedRect(QRectF(440, y, 6, 7), 1.5, 1.5);
        painter.drawRoundedRect(QRectF(490, y, 6, 7), 1.5, 1.5);
    }
    for (int frame = 0; frame < 3; ++frame) {
        // Frames are 34 tall and 39 apart, with tops at 4, 43 and 82; the last ends at 116. Each
        // lies between the hole columns, which end at 446 and begin at 490.
        const QRectF cell(450, 4 + frame * 39, 36, 34);
        QLinearGradient light(cell.topLeft(), cell.bottomLeft());
        light.setColorAt(0, QColor(58, 92, 98));
        light.setColorAt(1, QColor(33, 63, 69));
        painter.setBrush(light);
        painter.drawRect(cell);
        painter.setBrush(QColor(255, 255, 255, 215));
        // Both bars are centred in the 36-wide cell: 6 + 24 + 6 and 9 + 18 + 9.
        painter.drawRoundedRect(QRectF(cell.left() + 6, cell.bottom() - 11, 24, 3), 1.5, 1.5);
        painter.drawRoundedRect(QRectF(cell.left() + 9, cell.bottom() - 6, 18, 3), 1.5, 1.5);
    }
}

// Painted back to front (gradient, glow, film strip, then text), so the text lies over everything.
QImage banner() {
    QImage picture(500, 120, QImage::Format_RGB32);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    QLinearGradient sky(0, 0, 0, 120);
    sky.setColorAt(0, QColor(44, 82, 89));
    sky.setColorAt(1, kWindow);
    painter.fillRect(picture.rect(), sky);

    // Soft light behind the title.
    QRadialGradient glow(QPointF(220, 45), 190);
    // Alpha falls from 60 to 0, so the glow fades into the gradient with no visible edge.
    glow.setColorAt(0, QColor(189, 195, 156, 60));
    glow.setColorAt(1, QColor(189, 195, 156, 0));
    painter.fillRect(picture.rect(), glow);

    drawFilmStrip(painter);

    painter.setFont(font(48, true));
    // The title is drawn twice. The shadow-coloured copy sits 2 pixels right and down, so the
    // light copy seems lifted.
    painter.setPen(kDeepWindow);
    painter.drawText(QPointF(74, 60), QStringLiteral("TRELOMAT"));
    painter.setPen(kList);
    painter.drawText(QPointF(72, 58), QStringLiteral("TRELOMAT"));

    painter.setFont(font(15, false));
    painter.setPen(Qt::white);
    painter.drawText(QPointF(75, 82), QString::fromUtf8("korekta i konwersja napisów"));

    painter.setFont(font(11, true));
    painter.setPen(kList);
    painter.drawText(QPointF(75, 103), QString::fromUtf8("MicroDVD  •  MPL2  •  TMPlayer"));

    painter.setFont(font(11, false));
    painter.setPen(QColor(255, 255, 255, 170));
    painter.drawText(QPointF(380, 103), QStringLiteral("ver. 1.3"));

    painter.setPen(QPen(kList, 1));
    // At y 90.5 the 1-pixel pen covers exactly one pixel row instead of two half-lit ones; the
    // line separates the subtitle at 82 from the formats at 103.
    painter.drawLine(QPointF(75, 90.5), QPointF(420, 90.5));
    return picture;
}

// The desktop icon: a frame of film in the window's colours with two subtitle lines, drawn at
// each size rather than scaled so that the small ones stay sharp.
QImage icon(int size) {
    // The transparent fill keeps the corners outside the rounded body see-through in the PNG.
    QImage picture(size, size, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // Drawing uses a 64-unit square scaled to the size: 0.25 for 16 pixels, 4 for 256.
    painter.scale(size / 64.0, size / 64.0);

    const QRectF body(4, 8, 56, 48);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kDeepWindow);
    painter.drawRoundedRect(body, 6, 6);
    painter.setBrush(kList.darker(140));
    // Five holes, at x = 10, 20, 30, 40 and 50, run along the top and the bottom of the body.
    for (int x = 10; x < 56; x += 10) {
        painter.drawRoundedRect(QRectF(x, 11, 5, 4), 1, 1);
        painter.drawRoundedRect(QRectF(x, 49, 5, 4), 1, 1);
    }
    const QRectF cell(8, 18, 48, 28);
    QLinearGradient light(cell.topLeft(), cell.bottomLeft());
    light.setColorAt(0, QColor(58, 92, 98));
    light.setColorAt(1, QColor(33, 63, 69));
    painter.setBrush(light);
    painter.drawRect(cell);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(14, 33, 36, 4), 2, 2);
    painter.setBrush(kList);
    painter.drawRoundedRect(QRectF(20, 39, 24, 4), 2, 2);
    return picture;
}

// The sizes of the hicolor icon theme the icon is drawn in.
constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

enum class Look { Normal, Down, Disabled };

// The face is 25 pixels high on the window colour, so the corners outside its rounded edge blend
// into the window. Down swaps the gradient's light end to the bottom and shifts the text; Disabled
// dims both fill and text.
QImage button(int width, const QString& text, Look look) {
    QImage picture(width, 25, QImage::Format_RGB32);
    picture.fill(kWindow);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    // The half-pixel inset puts the 1-pixel border on whole pixel rows and columns, so the image's
    // edge does not cut it in half.
    const QRectF face = QRectF(picture.rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient fill(face.topLeft(), face.bottomLeft());
    QColor textColour(27, 52, 57);
    switch (look) {
    case Look::Normal:
        fill.setColorAt(0, QColor(226, 231, 204));
        fill.setColorAt(1, QColor(160, 170, 131));
        break;
    case Look::Down:
        fill.setColorAt(0, QColor(138, 148, 110));
        fill.setColorAt(1, QColor(199, 205, 174));
        break;
    case Look::Disabled:
        fill.setColorAt(0, QColor(92, 108, 104));
        fill.setColorAt(1, QColor(70, 88, 88));
        textColour = QColor(140, 156, 150);
        break;
    }
    painter.setPen(QPen(kDeepWindow, 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(face, 4, 4);
    if (look == Look::Normal) {
        painter.setPen(QPen(QColor(255, 255, 255, 150), 1));
        painter.drawLine(QPointF(4, 1.5), QPointF(width - 4, 1.5));
    }

    const QFont label = font(11, false);
    // A label that does not fit throws instead of being clipped. It must fit the width less 4
    // pixels on each side: a 71-wide button allows 63 pixels of text.
    if (QFontMetrics(label).horizontalAdvance(text) > width - 8)
        throw std::runtime_error("\"" + text.toStdString() + "\" does not fit its button");
    painter.setFont(label);
    painter.setPen(textColour);
    // For Down the text moves 1 pixel right and down with the whole rectangle, so it is still
    // centred the same way.
    const int shift = look == Look::Down ? 1 : 0;
    painter.drawText(QRectF(shift, shift, width, 25), Qt::AlignCenter, text);
    return picture;
}

void save(const QImage& picture, const std::string& path) {
    // Qt writes RGB32 images as 24-bit BMPs.
    if (!picture.save(QString::fromStdString(path), "BMP"))
        throw std::runtime_error("cannot write " + path);
}

// dimmed asks for a third, disabled image besides the normal and down ones; in the list below only
// konwertuj sets it.
struct Button {
    const char* name;
    int width;
    const char* text;
    bool dimmed;
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s RESOURCES_DIRECTORY\n", argv[0]);
        return 2;
    }
    // The offscreen platform lets this run without a display. It must be set before
    // QGuiApplication is constructed, because that is when the platform is chosen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const std::string directory = argv[1];
    const std::vector<Button> buttons = {
        {"konwertuj", 71, "Konwertuj", true},
        {"odznacz", 105, "Odznacz wszystko", false},
        {"zaznacz", 105, "Zaznacz wszystko", false},
        {"ok52", 52, "OK", false},
        {"ok71", 71, "OK", false},
        {"pobierz", 71, "Pobierz", false},
        {"tak71", 71, "Tak", false},
        {"nie71", 71, "Nie", false},
        {"anuluj71", 71, "Anuluj", false},
    };
    // Any failed write ends the run with status 1 and leaves the files already written in place;
    // wrong usage gives 2.
    try {
        writeJpeg(banner(), directory + "/banner.jpg");
        for (const Button& b : buttons) {
            const QString text = QString::fromUtf8(b.text);
            const std::string stem = directory + "/buttons/" + b.name;
            // Each button gives stem.bmp and stem_down.bmp, such as buttons/ok52.bmp and
            // buttons/ok52_down.bmp. The buttons and icons directories must already exist, since
            // nothing here creates them.
            save(button(b.width, text, Look::Normal), stem + ".bmp");
            save(button(b.width, text, Look::Down), stem + "_down.bmp");
            if (b.dimmed)
                save(button(b.width, text, Look::Disabled), stem + "_disabled.bmp");
        }
        for (int size : kIconSizes) {
            // This gives icons/16.png up to icons/256.png, each drawn at its own size.
            const std::string path = directory + "/icons/" + std::to_string(size) + ".png";
            if (!icon(size).save(QString::fromStdString(path), "PNG"))
                throw std::runtime_error("cannot write " + path);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make_artwork: %s\n", error.what());
        return 1;
    }
    return 0;
}
