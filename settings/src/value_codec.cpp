/*
 * Turns StoredValue variants into the prefixed text kept after '=' in the settings file, and back
 * again. Encoder writes "dword:" with a signed decimal, "sz:" with escaped text, or "hex:" with
 * comma-separated byte pairs. decodeValue picks the decoder by prefix. It returns nothing for an
 * unknown prefix or a malformed rest. escaped and unescaped undo each other, so any byte string
 * survives a round trip.
 */
#include "value_codec.h"

#include "core/ascii_digits.h"

#include <cstdint>

namespace trelomat {
namespace {

constexpr std::string_view kDword = "dword:";
constexpr std::string_view kString = "sz:";
constexpr std::string_view kBinary = "hex:";
constexpr char kHexDigits[] = "0123456789abcdef";

// High nibble first: 0x3f becomes "3f".
void appendHexByte(std::string& out, unsigned char byte) {
    out += kHexDigits[byte >> 4];
    out += kHexDigits[byte & 0xf];
}

// Length of the well-formed UTF-8 sequence starting at text[0], or 0.
size_t utf8SequenceLength(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    // Lead bytes c2–df, e0–ef and f0–f4 start sequences of 2, 3 and 4 bytes; c0, c1 and f5 and
    // above never start one.
    const size_t length = lead >= 0xf0 && lead <= 0xf4   ? 4
                          : lead >= 0xe0 && lead <= 0xef ? 3
                          : lead >= 0xc2 && lead <= 0xdf ? 2
                                                         : 0;
    // A sequence cut off by the end of the text is rejected.
    if (length == 0 || text.size() < length)
        return 0;
    for (size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xc0) != 0x80)
            return 0;
    return length;
}

// Backslash, control bytes and bytes that are not UTF-8 are escaped, so the file stays one line
// per value, readable in an editor, and any byte string comes back exactly.
std::string escaped(std::string_view bytes) {
    std::string out;
    for (size_t i = 0; i < bytes.size();) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte == '\\') {
            out += "\\\\";
            ++i;
        } else if (byte >= 0x20 && byte < 0x7f) {
            // Printable ASCII is copied as it is; 0x7f and bytes below 0x20 fall through to the \x
            // escape.
            out += bytes[i++];
        } else if (const size_t length = byte >= 0x80 ? utf8SequenceLength(bytes.substr(i)) : 0) {
            // A valid sequence is copied whole. A stray continuation byte or a bad lead gets the
            // escape instead: 0xff becomes \xff and a tab becomes \x09.
            out += bytes.substr(i, length);
            i += length;
        } else {
            out += "\\x";
            appendHexByte(out, byte);
            ++i;
        }
    }
    return out;
}

std::optional<std::string> unescaped(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == '\\') {
            out += '\\';
            ++i;
        } else if (i + 3 < text.size() && text[i + 1] == 'x' && hexDigitValue(text[i + 2]) >= 0 &&
                   hexDigitValue(text[i + 3]) >= 0) {
            // "\x41" gives byte 0x41, and i skips the three characters after the backslash.
            out += static_cast<char>(hexDigitValue(text[i + 2]) * 16 + hexDigitValue(text[i + 3]));
            i += 3;
        } else {
            return std::nullopt;
        }
    }
    return out;
}

// A DWORD is written as a signed decimal; a hand-written unsigned one (4294967295) is taken too.
std::optional<std::int32_t> decodeDword(std::string_view text) {
    // Blanks around the number are ignored; a leading '+' is not accepted.
    text = trimmed(text);
    const bool negative = !text.empty() && text.front() == '-';
    if (negative)
        text.remove_prefix(1);
    // Ten digits are enough for any 32-bit value, and nine or ten of them cannot overflow the
    // 64-bit sum.
    if (text.empty() || text.size() > 10)
        return std::nullopt;
    std::int64_t magnitude = 0;
    for (const char c : text) {
        if (!isAsciiDigit(c))
            return std::nullopt;
        magnitude = magnitude * 10 + (c - '0');
    }
    const std::int64_t number = negative ? -magnitude : magnitude;
    // Accepts -2147483648 to 4294967295. Values above INT32_MAX wrap through uint32, so 4294967295
    // reads as -1.
    if (number < INT32_MIN || number > UINT32_MAX)
        return std::nullopt;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(number));
}

std::optional<Binary> decodeBinary(std::string_view text) {
    Binary bytes;
    text = trimmed(text);
    // "hex:" with nothing after it decodes to no bytes.
    while (!text.empty()) {
        const size_t comma = text.find(',');
        const std::string_view token = trimmed(text.substr(0, comma));
        // Each token between commas, with blanks trimmed, must be exactly two hex digits: "0,ff"
        // fails, while "00 , ff" gives two bytes.
        if (token.size() != 2 || hexDigitValue(token[0]) < 0 || hexDigitValue(token[1]) < 0)
            return std::nullopt;
        bytes.push_back(
            static_cast<std::uint8_t>(hexDigitValue(token[0]) * 16 + hexDigitValue(token[1])));
        if (comma == std::string_view::npos)
            break;
        text.remove_prefix(comma + 1);
    }
    return bytes;
}

struct Encoder {
    std::string operator()(std::int32_t number) const {
        // std::to_string keeps the sign, so -1 is stored as "dword:-1".
        return std::string(kDword) + std::to_string(number);
    }
    std::string operator()(const std::string& bytes) const {
        return std::string(kString) + escaped(bytes);
    }
    std::string operator()(const Binary& bytes) const {
        // The bytes 00 and ff give "hex:00,ff".
        std::string out(kBinary);
        for (size_t i = 0; i < bytes.size(); ++i) {
            if (i > 0)
                out += ',';
            appendHexByte(out, bytes[i]);
        }
        return out;
    }
};

} // namespace

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

std::string encodeValue(const StoredValue& value) {
    return std::visit(Encoder{}, value);
}

std::optional<StoredValue> decodeValue(std::string_view text) {
    // Prefixes are matched with their case, so "DWORD:1" is not a value.
    if (text.starts_with(kDword)) {
        if (const auto number = decodeDword(text.substr(kDword.size())))
            return *number;
    } else if (text.starts_with(kString)) {
        if (auto bytes = unescaped(text.substr(kString.size())))
            return std::move(*bytes);
    } else if (text.starts_with(kBinary)) {
        if (auto bytes = decodeBinary(text.substr(kBinary.size())))
            return std::move(*bytes);
    }
    // A known prefix followed by a malformed rest also ends here.
    return std::nullopt;
}

} // namespace trelomat
