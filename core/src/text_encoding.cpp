/*
 * Turns a subtitle file's bytes into UTF-8 and turns edited UTF-8 back into bytes to write.
 * decodeText tries a UTF-16 mark, then a UTF-8 mark with valid UTF-8, and otherwise decodes with
 * one of two eight-bit tables, picked by counting bytes typical of each. The DecodedText it
 * returns records the source encoding and whether a mark was present, and encodeWritten reads that
 * record to choose the output form. utf8Sequence serves both validation and UTF-16 encoding, and
 * appendUtf8 serves both decoders.
 */
#include "core/text_encoding.h"

#include "core/errors.h"
#include "core/line_io.h"

#include <array>
#include <cerrno>
#include <cstdint>

namespace trelomat {

namespace {

// The characters of Windows-1250's bytes 0x80 to 0xFF; 0 for the five it leaves undefined.
constexpr std::array<char16_t, 128> kWindows1250 = {
    0x20AC, 0,      0x201A, 0,      0x201E, 0x2026, 0x2020, 0x2021, // 80
    0,      0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179, // 88
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0,      0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, // 98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7, // A0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, // A8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7, // B0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, // B8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, // C0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E, // C8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, // D0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, // D8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, // E0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, // E8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7, // F0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9, // F8
};

// ISO-8859-2 shares Windows-1250's letters from 0xC0 on; 0x80 to 0x9F are control characters.
constexpr std::array<char16_t, 128> kIso88592 = [] {
    std::array<char16_t, 128> table{};
    // Index i stands for byte 0x80 + i, so these 32 bytes decode to code points of the same value.
    for (char16_t i = 0; i < 0x20; ++i)
        table[i] = static_cast<char16_t>(0x80 + i);
    constexpr std::array<char16_t, 32> a0 = {
        0x00A0, 0x0104, 0x02D8, 0x0141, 0x00A4, 0x013D, 0x015A, 0x00A7, 0x00A8, 0x0160, 0x015E,
        0x0164, 0x0179, 0x00AD, 0x017D, 0x017B, 0x00B0, 0x0105, 0x02DB, 0x0142, 0x00B4, 0x013E,
        0x015B, 0x02C7, 0x00B8, 0x0161, 0x015F, 0x0165, 0x017A, 0x02DD, 0x017E, 0x017C,
    };
    // Entries 0x20 to 0x3F, bytes 0xA0 to 0xBF, come from a0; with the loops before and after, all
    // 128 entries are set, so this table holds no 0 and never makes decodeEightBit throw.
    for (size_t i = 0; i < a0.size(); ++i)
        table[0x20 + i] = a0[i];
    for (size_t i = 0x40; i < 0x80; ++i)
        table[i] = kWindows1250[i];
    return table;
}();

IoError encodingError(const char* message) {
    return IoError::otherFailure(EILSEQ, message);
}

// The length of the valid UTF-8 sequence at `at` and its character; 0 when none starts there.
size_t utf8Sequence(std::string_view bytes, size_t at, char32_t& c) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(at);
    // A byte below 0x80 is a whole character by itself.
    if (lead < 0x80) {
        c = lead;
        return 1;
    }
    size_t length;
    char32_t least;
    // Leads 0xC0 and 0xC1 could only begin overlong forms, and 0xF5 and above would pass U+10FFFF,
    // so they fall through to 0.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, c = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, c = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, c = lead & 0x07, least = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the input is invalid.
    if (at + length > bytes.size())
        return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
        // Each continuation byte must be 10xxxxxx and adds six bits: E2 82 AC gives 0x2, then
        // 0x82, then 0x20AC, with length 3.
        c = (c << 6) | (byte(at + i) & 0x3F);
    }
    // Rejects overlong forms (E0 80 80 yields 0, below 0x800), values past Unicode's range and
    // surrogates.
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    return length;
}

std::string decodeEightBit(std::string_view bytes, const std::array<char16_t, 128>& table) {
    std::string out;
    // One extra byte per eight is only a guess at the growth; the string still grows as needed.
    out.reserve(bytes.size() + bytes.size() / 8);
    for (const char b : bytes) {
        const auto byte = static_cast<unsigned char>(b);
        // A byte below 0x80 is copied unchanged; any other is looked up at byte - 0x80, and a 0
        // entry throws.
        if (byte < 0x80)
            out += b;
        else if (const char16_t c = table[byte - 0x80])
            appendUtf8(out, c);
        else
            throw encodingError("Byte undefined in Windows-1250: the file's encoding is unknown");
    }
    return out;
}

// Decodes UTF-16 after its mark; a lone surrogate or an odd length throws.
std::string decodeUtf16(std::string_view bytes, bool bigEndian) {
    if (bytes.size() % 2 != 0)
        throw encodingError("UTF-16 file of odd length");
    const auto unit = [&](size_t i) -> char16_t {
        const auto b0 = static_cast<unsigned char>(bytes[i]);
        const auto b1 = static_cast<unsigned char>(bytes[i + 1]);
        // With bigEndian the first byte is high: bytes 00 41 give 0x0041, and 0x4100 otherwise.
        return static_cast<char16_t>(bigEndian ? (b0 << 8) | b1 : (b1 << 8) | b0);
    };
    std::string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        char32_t c = unit(i);
        if (c >= 0xD800 && c <= 0xDFFF) {
            // Only a high surrogate followed by a low one pairs; i + 3 < size checks that the
            // second unit exists, and a low surrogate coming first throws.
            const bool paired = c < 0xDC00 && i + 3 < bytes.size() && unit(i + 2) >= 0xDC00 &&
                                unit(i + 2) <= 0xDFFF;
            if (!paired)
                throw encodingError("UTF-16 file with a lone surrogate");
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
            // Skips the low unit; the loop then steps past it.
            i += 2;
        }
        appendUtf8(out, c);
    }
    return out;
}

void appendUnit(std::string& out, char16_t unit, bool bigEndian) {
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    out += bigEndian ? high : low;
    out += bigEndian ? low : high;
}

} // namespace

char16_t windows1250Character(unsigned char byte) {
    // Returns 0 for the five bytes the table leaves undefined.
    return byte < 0x80 ? char16_t{byte} : kWindows1250[byte - 0x80];
}

// Does no checking: `c` must be a scalar value no greater than 0x10FFFF. 0x20AC gives E2 82 AC.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool startsUtf16(std::string_view bytes, bool& bigEndian) {
    // The big-endian mark is tested first; on a false return bigEndian is false too.
    bigEndian = bytes.starts_with(kUtf16BeMark);
    return bigEndian || bytes.starts_with(kUtf16LeMark);
}

bool isValidUtf8(std::string_view bytes) {
    char32_t c;
    // Empty input is valid; the first invalid sequence ends the scan.
    for (size_t at = 0; at < bytes.size();) {
        const size_t length = utf8Sequence(bytes, at, c);
        if (length == 0)
            return false;
        at += length;
    }
    return true;
}

DecodedText decodeText(std::string_view bytes) {
    DecodedText text;
    bool bigEndian = false;
    if (startsUtf16(bytes, bigEndian)) {
        text.source = bigEndian ? SourceEncoding::Utf16Be : SourceEncoding::Utf16Le;
        text.mark = true;
        // Drops the two mark bytes before decoding; a decoding failure throws out of decodeText.
        text.utf8 = decodeUtf16(bytes.substr(2), bigEndian);
        return text;
    }
    // The mark is recorded and removed even when the rest turns out not to be UTF-8.
    text.mark = bytes.starts_with(kUtf8ByteOrderMark);
    const std::string_view body = text.mark ? bytes.substr(kUtf8ByteOrderMark.size()) : bytes;
    if (isValidUtf8(body)) {
        text.utf8 = body;
        return text;
    }
    // ą ś ź Ą Ś Ź: the letters in which the two code pages differ that Polish text uses most.
    size_t iso = 0, windows = 0;
    for (const char b : body) {
        switch (static_cast<unsigned char>(b)) {
        case 0xB1:
        case 0xB6:
        case 0xBC:
        case 0xA1:
        case 0xA6:
        case 0xAC:
            ++iso;
            break;
        case 0xB9:
        case 0x9C:
        case 0x9F:
        case 0xA5:
        case 0x8C:
        case 0x8F:
            ++windows;
            break;
        default:
            break;
        }
    }
    // A tie, including no counted bytes at all, goes to Windows-1250.
    text.source = iso > windows ? SourceEncoding::Iso88592 : SourceEncoding::Windows1250;
    text.utf8 = decodeEightBit(body, iso > windows ? kIso88592 : kWindows1250);
    return text;
}

std::string encodeUtf16(std::string_view utf8, bool bigEndian) {
    std::string out;
    out.reserve(2 + 2 * utf8.size());
    // The output always begins with a mark in the chosen byte order.
    appendUnit(out, 0xFEFF, bigEndian);
    char32_t c;
    for (size_t at = 0; at < utf8.size();) {
        size_t length = utf8Sequence(utf8, at, c);
        if (length == 0) { // never from decoded text; a stray byte is no reason to loop
            c = 0xFFFD;
            length = 1;
        }
        at += length;
        if (c >= 0x10000) {
            // Above the BMP a surrogate pair is written: 0x1F600 gives D83D DE00.
            appendUnit(out, static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)), bigEndian);
            appendUnit(out, static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)), bigEndian);
        } else {
            appendUnit(out, static_cast<char16_t>(c), bigEndian);
        }
    }
    return out;
}

std::string encodeWritten(std::string_view utf8, const DecodedText& source,
                          WrittenEncoding encoding) {
    const bool utf16 =
        source.source == SourceEncoding::Utf16Le || source.source == SourceEncoding::Utf16Be;
    // Only AsRead keeps UTF-16; any other choice writes UTF-8.
    if (utf16 && encoding == WrittenEncoding::AsRead)
        return encodeUtf16(utf8, source.source == SourceEncoding::Utf16Be);
    std::string out;
    // A UTF-16 source also has mark set, so written as UTF-8 it gets the UTF-8 mark.
    if (source.mark || encoding == WrittenEncoding::Utf8WithMark)
        out = kUtf8ByteOrderMark;
    out.append(utf8);
    return out;
}

} // namespace trelomat
