#pragma once

#include <string>
#include <string_view>

namespace trelomat {

// How a run writes the text of the files it rewrites.
enum class WrittenEncoding {
    AsRead,       // in the file's own encoding
    Utf8,         // in UTF-8, with a byte-order mark when the file had one
    Utf8WithMark, // in UTF-8, always with a byte-order mark
};

// The encoding a file's text was found in.
enum class SourceEncoding { Utf8, Windows1250, Iso88592, Utf16Le, Utf16Be };

// A file's whole text decoded to UTF-8.
struct DecodedText {
    std::string utf8; // the text without its byte-order mark
    SourceEncoding source = SourceEncoding::Utf8;
    bool mark = false; // the file started with a byte-order mark
};

// The UTF-16 byte-order marks.
inline constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
inline constexpr std::string_view kUtf16BeMark = "\xFE\xFF";

// Whether `bytes` start with a UTF-16 byte-order mark, and which.
bool startsUtf16(std::string_view bytes, bool& bigEndian);

// Decides a file's encoding from all of its bytes and decodes it: a UTF-16 mark gives UTF-16;
// valid UTF-8 stays; anything else is ISO-8859-2 when its bytes of ą ś ź Ą Ś Ź outnumber
// Windows-1250's, else Windows-1250. Throws IoError for UTF-16 of odd length or with a lone
// surrogate, and for a byte that Windows-1250 leaves undefined.
DecodedText decodeText(std::string_view bytes);

// The character of the Windows-1250 byte `byte`: the byte itself below 0x80, 0 for the five
// bytes Windows-1250 leaves undefined.
char16_t windows1250Character(unsigned char byte);

// Appends the character `c` (at most U+10FFFF, no surrogate) in UTF-8.
void appendUtf8(std::string& out, char32_t c);

// UTF-8 text as UTF-16 with its byte-order mark.
std::string encodeUtf16(std::string_view utf8, bool bigEndian);

// Whether `bytes` are valid UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF).
bool isValidUtf8(std::string_view bytes);

// The bytes a rewritten file holds for its UTF-8 text `utf8`, as `encoding` asks and its source
// had it: back in UTF-16 (with its mark) when asked for no change, else UTF-8, with a mark when
// asked or when the file had one.
std::string encodeWritten(std::string_view utf8, const DecodedText& source,
                          WrittenEncoding encoding);

} // namespace trelomat
