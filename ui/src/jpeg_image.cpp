#include "ui/jpeg_image.h"

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

namespace trelomat {

namespace {

// A picture larger than this is not a banner; refusing it keeps a damaged header from asking
// for gigabytes.
constexpr unsigned long long kMostPixels = 1ULL << 24;

struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    bool warned;
};

ErrorManager& errorsOf(j_common_ptr info) {
    return *reinterpret_cast<ErrorManager*>(info->err);
}

[[noreturn]] void leaveDecoding(j_common_ptr info) {
    std::longjmp(errorsOf(info).jump, 1);
}

// Level -1 is a warning about damaged data that libjpeg worked around.
void noteMessage(j_common_ptr info, int level) {
    if (level < 0)
        errorsOf(info).warned = true;
}

// libjpeg leaves these two through longjmp on an error, so they hold nothing with a destructor.
bool startDecoding(jpeg_decompress_struct& info, ErrorManager& errors, QByteArrayView data) {
    if (setjmp(errors.jump) != 0)
        return false;
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(data.data()),
                 static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    return true;
}

bool readScanLines(jpeg_decompress_struct& info, ErrorManager& errors, unsigned char* bits,
                   qsizetype bytesPerLine) {
    if (setjmp(errors.jump) != 0)
        return false;
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = bits + static_cast<qsizetype>(info.output_scanline) * bytesPerLine;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    return true;
}

} // namespace

QImage decodeJpeg(QByteArrayView data) {
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    info.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = leaveDecoding;
    errors.pub.emit_message = noteMessage;

    QImage image;
    if (startDecoding(info, errors, data) && info.output_components == 3 &&
        static_cast<unsigned long long>(info.output_width) * info.output_height <= kMostPixels) {
        image = QImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height),
                       QImage::Format_RGB888);
        if (image.isNull() || !readScanLines(info, errors, image.bits(), image.bytesPerLine()))
            image = QImage();
    }
    if (errors.warned)
        image = QImage();
    jpeg_destroy_decompress(&info);
    return image;
}

} // namespace trelomat
