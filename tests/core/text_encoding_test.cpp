/*
 * Tests how source bytes are decoded and written back. decodeText returns UTF-8 text together with
 * the detected source encoding and whether a mark was present, or throws IoError. UTF-16 is
 * recognised by its mark, valid UTF-8 is kept, and the choice between Windows-1250 and ISO-8859-2
 * depends on which code page's letters the bytes match more often. The run tests give one file to
 * convertFiles through runOne. They check the rewritten bytes, and for a failing file that its
 * bytes stay and no other file appears. UTF-16 files are detected, previewed in UTF-8 and written
 * back in their own byte order. The line limit applies to the decoded text.
 */
#include "core/conversion_run.h"
#include "core/detection.h"
#include "core/errors.h"
#include "core/preview.h"
#include "core/text_encoding.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <iconv.h>

using namespace trelomat;
using testing_support::namesIn;
using testing_support::readBytes;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

// `text` (ASCII and UTF-8) as UTF-16 bytes with the mark of its order.
std::string utf16(std::string_view utf8, bool bigEndian) {
    return encodeUtf16(utf8, bigEndian);
}

// A byte converted by glibc's iconv; empty when iconv refuses it.
std::string iconvByte(const char* encoding, char byte) {
    // iconv_open signals failure as (iconv_t)-1. An 8-byte output buffer holds the UTF-8 of any
    // single character.
    iconv_t cd = iconv_open("UTF-8", encoding);
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1)) << encoding;
    char in[1] = {byte};
    char out[8];
    char* inPtr = in;
    char* outPtr = out;
    size_t inLeft = 1, outLeft = sizeof out;
    const size_t done = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    // iconv returns (size_t)-1 when it refuses the byte. The empty result is what
    // CodePagesMatchIconv reads as an undefined byte.
    return done == static_cast<size_t>(-1) ? std::string() : std::string(out, outPtr);
}

// Runs one file's job and gives its failure message, empty for none.
std::string runOne(const fs::path& file, const RunOptions& options) {
    // Movie rate 0 and one job, so the callback's job index is not needed.
    std::string failure;
    convertFiles({{file.string(), 0}}, options,
                 {.failed =
                      [&](size_t, const IoError& error) {
                          failure = error.what();
                          return true;
                      },
                  .progress = [](size_t, size_t) {}});
    return failure;
}

// Only the written encoding is set; format, rate and corrections keep RunOptions' defaults.
RunOptions inUtf8(WrittenEncoding encoding = WrittenEncoding::Utf8) {
    RunOptions options;
    options.encoding = encoding;
    return options;
}

} // namespace

TEST(TextEncodingTest, CodePagesMatchIconv) {
    const std::string windowsA(4, '\xB9'), isoA(4, '\xB1'); // ą four times in each
    const std::string a = "\xC4\x85\xC4\x85\xC4\x85\xC4\x85";
    // Every high byte is checked against glibc. The four ą of one code page outnumber the single
    // added byte, which can count for the other page at most once, so the page under test is
    // always the one chosen.
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        const char b = static_cast<char>(byte);
        // Four bytes of ą in one code page outnumber the other's at most one.
        const std::string windows = iconvByte("CP1250", b);
        // A byte iconv refuses in CP1250 must make decodeText throw. For ISO-8859-2 the test
        // expects a result for every byte.
        if (windows.empty())
            EXPECT_THROW(decodeText(windowsA + b), IoError) << std::hex << byte;
        else
            EXPECT_EQ(decodeText(windowsA + b).utf8, a + windows) << std::hex << byte;
        EXPECT_EQ(decodeText(isoA + b).utf8, a + iconvByte("ISO-8859-2", b)) << std::hex << byte;
    }
}

TEST(TextEncodingTest, EachFileDecidedFromItsWholeContent) {
    struct Case {
        std::string name;
        std::string bytes;
        SourceEncoding source;
        bool mark;
        std::string utf8;
    };
    // Overlong UTF-8 is rejected as UTF-8 and decoded as Windows-1250. In the tie case, \xB1 is ą
    // only in ISO-8859-2 and \xB9 only in Windows-1250, so the counts are equal and Windows-1250
    // wins. UTF-16 always reports a mark, since the mark is how it is found.
    const std::vector<Case> cases = {
        {"ASCII is UTF-8", "{1}{2}Ala", SourceEncoding::Utf8, false, "{1}{2}Ala"},
        {"valid UTF-8 stays", "\xC4\x85\xC5\x9B", SourceEncoding::Utf8, false, "\xC4\x85\xC5\x9B"},
        {"UTF-8 mark", "\xEF\xBB\xBFx", SourceEncoding::Utf8, true, "x"},
        {"overlong UTF-8 is no UTF-8", "\xC0\xAF", SourceEncoding::Windows1250, false,
         "\xC5\x94\xC5\xBB"},
        {"Windows-1250 letters", "\xB9\x9C\x9F", SourceEncoding::Windows1250, false,
         "\xC4\x85\xC5\x9B\xC5\xBA"},
        {"ISO-8859-2 letters outnumber", "\xB1\xB6\xBC\xB9", SourceEncoding::Iso88592, false,
         "\xC4\x85\xC5\x9B\xC5\xBA\xC5\xA1"},
        {"a tie is Windows-1250", "\xB1\xB9", SourceEncoding::Windows1250, false,
         "\xC2\xB1\xC4\x85"},
        {"UTF-16 LE", utf16("Ala \xC4\x85", false), SourceEncoding::Utf16Le, true, "Ala \xC4\x85"},
        {"UTF-16 BE", utf16("Ala \xC4\x85", true), SourceEncoding::Utf16Be, true, "Ala \xC4\x85"},
        {"UTF-16 surrogate pair", utf16("\xF0\x9F\x98\x80", false), SourceEncoding::Utf16Le, true,
         "\xF0\x9F\x98\x80"},
    };
    for (const Case& c : cases) {
        const DecodedText text = decodeText(c.bytes);
        EXPECT_EQ(text.source, c.source) << c.name;
        EXPECT_EQ(text.mark, c.mark) << c.name;
        EXPECT_EQ(text.utf8, c.utf8) << c.name;
    }
}

TEST(TextEncodingTest, UndecodableFilesFail) {
    // The cases are: an odd byte count after the mark; a high surrogate at the end; a low
    // surrogate first (big-endian); and a high surrogate followed by a non-surrogate. Then \x81
    // and \x98, which Windows-1250 leaves undefined.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"\xFF\xFE"
         "a",
         "odd length"},
        {std::string("\xFF\xFE\x00\xD8", 4), "lone surrogate"},
        {std::string("\xFE\xFF\xDC\x00\x00\x41", 6), "lone surrogate"},
        {std::string("\xFF\xFE\x3D\xD8\x41\x00", 6), "lone surrogate"},
        {"Ala\x81", "undefined"},
        {"\x98", "undefined"},
    };
    for (const auto& [bytes, what] : cases)
        EXPECT_THROW(decodeText(bytes), IoError) << what;
    // Under ISO-8859-2 the same byte is a control character.
    EXPECT_NO_THROW(decodeText("\xB1\xB1\x81"));
}

TEST(TextEncodingTest, RunWritesUtf8AsAsked) {
    struct Case {
        std::string name;
        std::string before;
        WrittenEncoding encoding;
        std::string after;
    };
    // Line ends become CR LF whether the source used LF or CR alone. An existing UTF-8 mark is
    // kept, and Utf8WithMark writes exactly one mark, never two. A UTF-16 source written as plain
    // UTF-8 still gets a mark. Corrections see the decoded text, so "Ala ," becomes "Ala, ".
    const std::vector<Case> cases = {
        {"Windows-1250", "{1}{2}\xB9\x9C\n", WrittenEncoding::Utf8, "{1}{2}\xC4\x85\xC5\x9B\r\n"},
        {"ISO-8859-2", "{1}{2}\xB1\xB6\n", WrittenEncoding::Utf8, "{1}{2}\xC4\x85\xC5\x9B\r\n"},
        {"UTF-8 stays", "{1}{2}\xC4\x85\n", WrittenEncoding::Utf8, "{1}{2}\xC4\x85\r\n"},
        {"its mark is kept", "\xEF\xBB\xBF{1}{2}a\n", WrittenEncoding::Utf8,
         "\xEF\xBB\xBF{1}{2}a\r\n"},
        {"utf-8-bom always writes one", "{1}{2}\xB9\n", WrittenEncoding::Utf8WithMark,
         "\xEF\xBB\xBF{1}{2}\xC4\x85\r\n"},
        {"utf-8-bom writes one mark", "\xEF\xBB\xBF{1}{2}a\n", WrittenEncoding::Utf8WithMark,
         "\xEF\xBB\xBF{1}{2}a\r\n"},
        {"UTF-16 asked for UTF-8 gets a mark", utf16("{1}{2}\xC4\x8A\n", false),
         WrittenEncoding::Utf8, "\xEF\xBB\xBF{1}{2}\xC4\x8A\r\n"},
        {"corrections on the decoded text, CR-only lines", "{1}{2}Ala ,\xB9\r{3}{4}b\r",
         WrittenEncoding::Utf8, "{1}{2}Ala, \xC4\x85\r\n{3}{4}b\r\n"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const fs::path file = dir.write("a.txt", c.before);
        EXPECT_EQ(runOne(file, inUtf8(c.encoding)), "") << c.name;
        EXPECT_EQ(readBytes(file), c.after) << c.name;
    }
}

TEST(TextEncodingTest, UndefinedWindows1250ByteFailsTheFileUntouched) {
    TempDir dir;
    const fs::path file = dir.write("a.txt", "{1}{2}Ala\n{3}{4}\x83\n");
    // The exact message is checked, and the file keeps its bytes with no other file beside it.
    EXPECT_EQ(runOne(file, inUtf8()),
              "Byte undefined in Windows-1250: the file's encoding is unknown");
    EXPECT_EQ(readBytes(file), "{1}{2}Ala\n{3}{4}\x83\n");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"a.txt"});
    // Without --encoding the bytes are never decoded: the run goes on as ever.
    EXPECT_EQ(runOne(file, RunOptions{}), "");
    // Without an encoding option the undefined byte passes through; only the line ends change.
    EXPECT_EQ(readBytes(file), "{1}{2}Ala\r\n{3}{4}\x83\r\n");
}

TEST(TextEncodingTest, Utf16FilesInBothOrders) {
    for (const bool bigEndian : {false, true}) {
        const std::string order = bigEndian ? "BE" : "LE";
        TempDir dir;
        // Ċ (U+010A) and ĭ (U+012D) hold the bytes of LF and CR in one of their code units.
        const std::string text = "{1}{1}25\r\n{25}{50}Ala ,\xC4\x8A\xC4\xAD\r\n\r\n{75}{100}b\n";
        const fs::path file = dir.write("a.txt", utf16(text, bigEndian));

        // Detection decodes UTF-16 before reading the MicroDVD header, so the rate 25 is found in
        // both byte orders.
        const DetectedFile detected = detectFile(file.string());
        EXPECT_EQ(detected.format, SubtitleFormat::MicroDvd) << order;
        EXPECT_EQ(detected.headerFps, 25.0L) << order;

        RunOptions options;
        options.format = SubtitleFormat::Mpl2;
        const FilePreview preview = previewFile({file.string(), 0}, options);
        // The preview is in UTF-8 whatever the source. At 25 fps, frames 25 and 50 become tenths
        // 10 and 20, and the header line becomes [0][0]25.000. The blank line is dropped, so 4
        // lines become 3.
        EXPECT_EQ(preview.diff,
                  "--- " + file.string() + "\n+++ " + file.string() +
                      "\n@@ -1,4 +1,3 @@\n-{1}{1}25\n-{25}{50}Ala ,\xC4\x8A\xC4\xAD\n-\n"
                      "-{75}{100}b\n+[0][0]25.000\n+[10][20]Ala, \xC4\x8A\xC4\xAD\n"
                      "+[30][40]b\n")
            << order;

        EXPECT_EQ(runOne(file, options), "") << order;
        // The written file keeps the source's UTF-16 byte order, with CR LF line ends.
        EXPECT_EQ(
            readBytes(file),
            utf16("[0][0]25.000\r\n[10][20]Ala, \xC4\x8A\xC4\xAD\r\n[30][40]b\r\n", bigEndian))
            << order;
    }
}

TEST(TextEncodingTest, Utf16DetectionCutsTheFirstLineAsTheRun) {
    struct Case {
        std::string text;
        std::optional<SubtitleFormat> format;
        std::optional<Fps> header;
    };
    // Only the first line is read. A lone CR ends it, and a file with no line end at all still
    // counts. "Ala" first means no format is found even with a MicroDVD line after it. A run of
    // CRs before the LF still yields rate 25. Trailing spaces or a non-ASCII character where the
    // rate should be keep the MicroDVD format but give no header rate. Each case must give the
    // same result in both byte orders.
    const std::vector<Case> cases = {
        {"[1][2]x\n", SubtitleFormat::Mpl2, std::nullopt},
        {"0:01:02:x", SubtitleFormat::TmPlayer, std::nullopt},
        {"{1}{1}23.976\r{2}{3}x\r", SubtitleFormat::MicroDvd, 23.976L},
        {"{1}{1}23.976", SubtitleFormat::MicroDvd, 23.976L},
        {"Ala\n{1}{2}", std::nullopt, std::nullopt},
        {"{1}{1}25" + std::string(100, '\r') + "\n{2}{3}x", SubtitleFormat::MicroDvd, 25.0L},
        {"{1}{1}25" + std::string(100, ' ') + "\n{2}{3}x", SubtitleFormat::MicroDvd, std::nullopt},
        {"{1}{1}\xF0\x9F\x98\x80", SubtitleFormat::MicroDvd, std::nullopt},
    };
    for (const Case& c : cases) {
        for (const bool bigEndian : {false, true}) {
            TempDir dir;
            const fs::path file = dir.write("a.txt", utf16(c.text, bigEndian));
            const DetectedFile detected = detectFile(file.string());
            EXPECT_EQ(detected.format, c.format) << c.text;
            EXPECT_EQ(detected.headerFps, c.header) << c.text;
        }
    }
}

TEST(TextEncodingTest, BadUtf16FailsTheFileUntouched) {
    // 15 bytes leave an odd code unit. The 16-byte input ends in 0xD800 little-endian, a high
    // surrogate with no partner.
    for (const std::string& bytes : {std::string("\xFF\xFE{\x00"
                                                 "1\x00}\x00{\x00"
                                                 "2\x00}\x00x",
                                                 15),
                                     std::string("\xFF\xFE{\x00"
                                                 "1\x00}\x00{\x00"
                                                 "2\x00}\x00\x00\xD8",
                                                 16)}) {
        TempDir dir;
        const fs::path file = dir.write("a.txt", bytes);
        // Unlike the Windows-1250 case, UTF-16 fails even with default options, because its bytes
        // must be decoded to be read at all.
        EXPECT_NE(runOne(file, RunOptions{}), "");
        EXPECT_EQ(readBytes(file), bytes);
        EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"a.txt"});
    }
}

TEST(TextEncodingTest, LineLimitHoldsOnTheDecodedText) {
    TempDir dir;
    // Each € is one byte in Windows-1250 and three in UTF-8: the line grows past 64 MiB.
    const std::string bytes = "{1}{2}" + std::string(kLongestLine / 3 + 1, '\x80');
    const fs::path file = dir.write("a.txt", bytes);
    // The failure is exactly the lineTooLong message, and the file keeps its size with nothing
    // written beside it.
    EXPECT_EQ(runOne(file, inUtf8()), IoError::lineTooLong().what());
    EXPECT_EQ(fs::file_size(file), bytes.size());
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"a.txt"});
}
