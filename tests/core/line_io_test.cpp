#include "core/errors.h"
#include "core/line_io.h"
#include "support/failing_file_system.h"
#include "support/temp_dir.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <tuple>
#include <unistd.h>
#include <vector>

using namespace trelomat;
using testing_support::TempDir;

namespace {

std::vector<std::string> readLines(const std::string& bytes, size_t bufferSize) {
    TempDir dir;
    const auto path = dir.write("f.txt", bytes);
    FileHandle file(FileSystem::real(), ::open(path.c_str(), O_RDONLY));
    LineReader reader(FileSystem::real(), file.get(), bufferSize, LineEnds::ofTheFile);
    std::vector<std::string> lines;
    std::string line;
    while (reader.next(line))
        lines.push_back(line);
    return lines;
}

struct ReaderCase {
    std::string bytes;
    std::vector<std::string> lines;
};

} // namespace

// A file with an LF anywhere splits at LF and drops every CR; one with no LF at all (old Mac
// editors) splits at each CR.
TEST(LineReader, SplitsAtLfAndDropsEveryCr) {
    const std::vector<ReaderCase> cases = {
        {"", {}},
        {"a\nb\n", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"\n\n", {"", ""}},
        {"a\r\r\nb", {"a", "b"}},
        {"x\ry\rz\n", {"xyz"}},
        {"\r", {""}},
        {"a\x1a"
         "b\nc\x1a",
         {"a\x1a"
          "b",
          "c\x1a"}},
        {std::string("n\0ul\n", 5), {std::string("n\0ul", 4)}},
        {"a\rb\rc", {"a", "b", "c"}},
        {"{1}{2}a\r\r{3}{4}b\r", {"{1}{2}a", "", "{3}{4}b"}},
        {"a\rb\rc\n", {"abc"}},
    };
    // Tiny buffers make lines, CRs and LFs straddle buffer ends.
    for (const size_t bufferSize : {1u, 2u, 3u, 7u, 65536u})
        for (const auto& c : cases)
            EXPECT_EQ(readLines(c.bytes, bufferSize), c.lines)
                << "buffer " << bufferSize << ", input '" << c.bytes << "'";
}

// The whole file decides whether CR ends lines: a LF far behind many CR-ended lines, at any
// offset, still makes every CR a plain byte.
TEST(LineReader, ALineFeedAnywhereInTheFileCounts) {
    for (const size_t at : {4095u, 4096u, 4097u, 65535u, 69632u, 200000u}) {
        std::string bytes(at, 'x');
        for (size_t i = 1; i < at; i += 100)
            bytes[i] = '\r';
        EXPECT_EQ(readLines(bytes + "\n", 65536).size(), 1u) << "LF at " << at;
        EXPECT_EQ(readLines(bytes, 65536).size(), (at - 2) / 100 + 2)
            << "no LF, " << at << " bytes";
    }
}

TEST(LineReader, ReadsAHugeLineWhole) {
    const std::string huge(3'000'000, 'x');
    const auto lines = readLines(huge + "\r\nend", 65536);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], huge);
    EXPECT_EQ(lines[1], "end");
}

// A line past 64 MiB fails the file, so no file can make a run hold more than that in memory;
// its line end does not count.
TEST(LineReader, ALineLongerThan64MiBFails) {
    const std::string longest(kLongestLine, 'x');
    for (const std::string end : {"\r\n", "\n", ""}) {
        const auto lines = readLines(longest + end + (end.empty() ? "" : "end"), 65536);
        ASSERT_EQ(lines.size(), end.empty() ? 1u : 2u) << end;
        EXPECT_EQ(lines[0].size(), kLongestLine);
        try {
            readLines(longest + "x" + end, 65536);
            ADD_FAILURE() << "no error";
        } catch (const IoError& error) {
            EXPECT_STREQ(error.what(), "Line longer than 64 MiB");
        }
    }
}

TEST(LineReader, SkipsAByteOrderMarkAtTheStartOnly) {
    const std::vector<std::tuple<std::string, bool, std::vector<std::string>>> cases = {
        {"\xEF\xBB\xBF{1}{2}a\r\n\xEF\xBB\xBF"
         "b",
         true,
         {"{1}{2}a", "\xEF\xBB\xBF"
                     "b"}},
        {"\xEF\xBB\xBF", true, {}},
        {"\xEF\xBB", false, {"\xEF\xBB"}},
        {"{1}{2}a", false, {"{1}{2}a"}},
        {"", false, {}},
    };
    TempDir dir;
    for (const auto& [bytes, mark, lines] : cases) {
        const auto path = dir.write("f.txt", bytes);
        FileHandle file(FileSystem::real(), ::open(path.c_str(), O_RDONLY));
        LineReader reader(FileSystem::real(), file.get(), 2); // a buffer too small for the mark
        EXPECT_EQ(reader.skipByteOrderMark(), mark) << bytes;
        std::vector<std::string> read;
        std::string line;
        while (reader.next(line))
            read.push_back(line);
        EXPECT_EQ(read, lines) << bytes;
    }
}

TEST(LineWriter, EndsEveryLineWithCrLf) {
    TempDir dir;
    const auto path = dir.path() / "out.txt";
    {
        FileHandle file(FileSystem::real(), ::open(path.c_str(), O_WRONLY | O_CREAT, 0644));
        LineWriter writer(FileSystem::real(), file.get(), 4);
        writer.writeLine("abc");
        writer.writeLine("");
        writer.writeLine("a longer line than the buffer");
        writer.flush();
    }
    EXPECT_EQ(testing_support::readBytes(path), "abc\r\n\r\na longer line than the buffer\r\n");
}

TEST(LineWriter, AShortWriteIsDiskFull) {
    TempDir dir;
    const auto path = dir.path() / "out.txt";
    FileHandle file(FileSystem::real(), ::open(path.c_str(), O_WRONLY | O_CREAT, 0644));
    // The disk takes five bytes, then is full.
    testing_support::FailingFileSystem fs;
    fs.limitWrites(5);
    fs.failFrom(testing_support::Call::write, 1, ENOSPC);
    LineWriter writer(fs, file.get());
    writer.writeLine("0123456789");
    try {
        writer.flush();
        FAIL() << "no error";
    } catch (const IoError& e) {
        EXPECT_EQ(e.code(), kDiskFull);
        EXPECT_STREQ(e.what(), "Disk full");
    }
}
