#include "media/avi_probe.h"
#include "media/container_probe.h"
#include "media/movie_lookup.h"
#include "support/avi_file.h"
#include "support/failing_file_system.h"
#include "support/run_command.h"
#include "support/temp_dir.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

using namespace trelomat;
using testing_support::aviBytes;
using testing_support::FailingFileSystem;
using testing_support::readBytes;
using testing_support::runCommand;
using testing_support::TempDir;

namespace {

constexpr const char* kContainers[] = {"mkv", "webm", "mp4", "m4v", "mov"};

struct Rate {
    const char* text; // as ffmpeg takes it
    Fps fps;
};

constexpr Rate kRates[] = {
    {"25", 25.0L}, {"24000/1001", 24000.0L / 1001}, {"30000/1001", 30000.0L / 1001}, {"12", 12.0L}};

// Movies made by Debian's ffmpeg once for the whole suite, 160x120 and two seconds long.
class Movies : public testing::Test {
protected:
    static void SetUpTestSuite() {
        if (runCommand("/bin/sh", {"-c", "command -v ffmpeg"}).status != 0)
            return;
        dir_ = new TempDir;
        for (const char* container : kContainers)
            for (const Rate& rate : kRates)
                make(name(container, rate), "testsrc=size=160x120:rate=" + std::string(rate.text));
        make("sound.mkv", "sine=duration=2", "");
        make("sound.mp4", "sine=duration=2", "");
        make("fast.mp4", "testsrc=size=160x120:rate=2000", "-t 0.1");
        make("slow.mp4", "testsrc=size=160x120:rate=1/2", "-frames:v 3");
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    void SetUp() override {
        if (!dir_)
            GTEST_SKIP() << "ffmpeg is not installed";
    }

    static std::string name(std::string_view container, const Rate& rate) {
        std::string text = std::string("r") + rate.text + "." + std::string(container);
        std::replace(text.begin(), text.end(), '/', '_');
        return text;
    }
    static std::string path(const std::string& file) { return (dir_->path() / file).string(); }

    // WebM holds VP8, the others H.264, as most movies do. (MPEG-4 Visual would not do: for it
    // libavformat leaves the picture size to the decoder.)
    static void make(const std::string& file, const std::string& source,
                     const std::string& length = "-t 2") {
        const bool webm = file.ends_with(".webm");
        const std::string codec =
            webm ? "-c:v libvpx -deadline realtime -cpu-used 8" : "-c:v libx264 -preset ultrafast";
        const std::string format = file.ends_with(".m4v") ? "-f mov" : "";
        const auto result = runCommand(
            "/bin/sh", {"-c", "ffmpeg -nostdin -v error -y -f lavfi -i '" + source + "' " + length +
                                  " " + codec + " " + format + " '" + path(file) + "'"});
        ASSERT_EQ(result.status, 0) << result.err;
    }

    static TempDir* dir_;
};

TempDir* Movies::dir_ = nullptr;

constexpr std::int64_t kMiB = 1 << 20;

// The movie with `padding` bytes of empty elements before its headers, which a demuxer reads
// through one by one: 1 KiB "free" atoms after an MP4's "ftyp", 1 KiB Void elements at the start
// of a Matroska segment (whose size then becomes unknown). Only the headers are read, so the
// sample offsets that the padding moves do not matter.
std::string padded(const std::string& movie, std::string_view container, std::int64_t padding) {
    std::string element(1024, '\0');
    std::string head;
    std::string tail;
    if (container == "mp4") {
        element.replace(0, 8,
                        std::string("\0\0\x04\0"
                                    "free",
                                    8));
        const size_t ftyp = static_cast<unsigned char>(movie[3]); // its size, below 256
        head = movie.substr(0, ftyp);
        tail = movie.substr(ftyp);
    } else {
        element.replace(0, 3, "\xEC\x43\xFD"); // the Void ID and the two-byte size 1021
        const size_t size = movie.find("\x18\x53\x80\x67") + 4; // the segment's size
        EXPECT_EQ(movie.at(size), '\x01') << "an eight-byte size";
        head = movie.substr(0, size) + "\x01\xFF\xFF\xFF\xFF\xFF\xFF\xFF"; // unknown
        tail = movie.substr(size + 8);
    }
    head.reserve(head.size() + static_cast<size_t>(padding) + tail.size());
    for (std::int64_t n = 0; n < padding; n += 1024)
        head += element;
    return head + tail;
}

// Reads every file, and takes its time over each read.
class SlowFileSystem final : public FileSystem {
public:
    ssize_t pread(int fd, void* buffer, size_t size, off_t offset) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return FileSystem::pread(fd, buffer, size, offset);
    }
};

} // namespace

TEST_F(Movies, ReadsRatePictureAndRunningTimeOfEachContainer) {
    for (const char* container : kContainers)
        for (const Rate& rate : kRates) {
            const std::string file = name(container, rate);
            const MovieData data = readContainerHeader(path(file), container);
            EXPECT_NEAR(static_cast<double>(data.fps), static_cast<double>(rate.fps), 1e-6) << file;
            EXPECT_EQ(data.width, 160) << file;
            EXPECT_EQ(data.height, 120) << file;
            EXPECT_EQ(data.seconds, 2) << file;
        }
}

TEST_F(Movies, GivesNothingForWhatIsNoReadableMovie) {
    TempDir other;
    // Cut inside the headers, a movie cannot be read.
    for (const char* container : kContainers) {
        const std::string whole = readBytes(path(name(container, kRates[0])));
        const auto cut = other.write(std::string("cut.") + container, whole.substr(0, 200));
        EXPECT_EQ(readContainerHeader(cut.string(), container).fps, 0) << container;
    }
    EXPECT_EQ(readContainerHeader(path("sound.mkv"), "mkv").fps, 0) << "no video stream";
    EXPECT_EQ(readContainerHeader(path("sound.mp4"), "mp4").fps, 0) << "no video stream";
    const auto text = other.write("text.mkv", std::string(10000, 'x'));
    EXPECT_EQ(readContainerHeader(text.string(), "mkv").fps, 0);
    EXPECT_EQ(readContainerHeader((other.path() / "missing.mkv").string(), "mkv").fps, 0);
    // The demuxer follows the extension, never the content.
    EXPECT_EQ(readContainerHeader(path(name("mkv", kRates[0])), "mp4").fps, 0);
    EXPECT_EQ(readContainerHeader(path(name("mkv", kRates[0])), "avi").fps, 0);
    // Neither a FIFO nor a directory is opened for reading; a FIFO would block.
    ASSERT_EQ(::mkfifo((other.path() / "pipe.mkv").c_str(), 0644), 0);
    EXPECT_EQ(readContainerHeader((other.path() / "pipe.mkv").string(), "mkv").fps, 0);
    std::filesystem::create_directory(other.path() / "folder.mp4");
    EXPECT_EQ(readContainerHeader((other.path() / "folder.mp4").string(), "mp4").fps, 0);
    EXPECT_EQ(readContainerHeader("/dev/zero", "mkv").fps, 0) << "a device";
}

TEST_F(Movies, FindsTheMovieBesideTheSubtitlesAviFirst) {
    TempDir dir;
    const auto copy = [&dir](const std::string& from, const std::string& to) {
        std::filesystem::copy_file(path(from), dir.path() / to);
    };
    const std::string subtitles = (dir.path() / "Film.txt").string();
    copy(name("mp4", kRates[3]), "Film.mp4");
    EXPECT_EQ(PobierzDaneAVI(subtitles).fps, 12.0L);
    // Upper-case extensions, and the order: MKV before MP4.
    copy(name("mkv", kRates[0]), "FILM.MKV");
    EXPECT_EQ(PobierzDaneAVI(subtitles).fps, 25.0L);
    // A damaged AVI gives way to the other containers; a readable one comes first.
    dir.write("Film.avi", "RIFF");
    EXPECT_EQ(PobierzDaneAVI(subtitles).fps, 25.0L);
    dir.write("Film.avi", aviBytes(50000, 100, 8, 6));
    EXPECT_EQ(PobierzDaneAVI(subtitles).fps, 20.0L);

    // The scan's lookup asks the listing and nothing else for the names.
    std::vector<std::string> asked;
    const auto find = [&asked](std::string_view wanted) {
        asked.emplace_back(wanted);
        return std::string(wanted == "Film.webm" ? "film.WEBM" : "");
    };
    copy(name("webm", kRates[1]), "film.WEBM");
    const MovieData data = findMovieData(subtitles, find);
    EXPECT_NEAR(static_cast<double>(data.fps), 24000.0 / 1001, 1e-6);
    EXPECT_EQ(asked, (std::vector<std::string>{"Film.avi", "Film.mkv", "Film.webm"}));
}

TEST_F(Movies, ARateOutsideOneToAThousandCountsAsNoMovie) {
    EXPECT_EQ(readContainerHeader(path("fast.mp4"), "mp4").fps, 2000.0L);
    EXPECT_EQ(readContainerHeader(path("slow.mp4"), "mp4").fps, 0.5L);
    TempDir dir;
    const std::string subtitles = (dir.path() / "a.txt").string();
    for (const char* movie : {"fast.mp4", "slow.mp4"}) {
        std::filesystem::copy_file(path(movie), dir.path() / "a.mp4",
                                   std::filesystem::copy_options::overwrite_existing);
        const MovieData data = PobierzDaneAVI(subtitles);
        EXPECT_EQ(data.fps, 0) << movie;
        EXPECT_EQ(data.width, 0) << movie;
    }
    // The next container still counts.
    std::filesystem::copy_file(path(name("mov", kRates[0])), dir.path() / "a.mov");
    EXPECT_EQ(PobierzDaneAVI(subtitles).fps, 25.0L);
}

// A crafted movie could make the probe read for as long as the file is big: the headers must
// come within the first 16 MiB read (seeking past data costs nothing), else there is no movie.
TEST_F(Movies, AMovieWhoseHeadersLieBeyond16MiBOfReadingIsNoMovie) {
    TempDir dir;
    for (const char* container : {"mp4", "mkv"}) {
        const std::string movie = readBytes(path(name(container, kRates[0])));
        const auto file = dir.path() / (std::string("padded.") + container);
        for (const auto& [padding, fps] : {std::pair{kMiB / 16, 25.0L}, std::pair{15 * kMiB, 25.0L},
                                           std::pair{17 * kMiB, Fps{0}}}) {
            dir.write(file.filename().string(), padded(movie, container, padding));
            FailingFileSystem fs;
            const MovieData data = readContainerHeader(file.string(), container, fs);
            EXPECT_EQ(data.fps, fps) << container << " after " << padding << " bytes";
            EXPECT_EQ(data.width, fps > 0 ? 160 : 0) << container << " after " << padding;
            EXPECT_LE(fs.bytesRead(), 16u * kMiB) << container;
        }
    }
}

TEST_F(Movies, AMovieWhoseHeadersTakeLongerThanTheTimeBoundIsNoMovie) {
    TempDir dir;
    const auto file =
        dir.write("slow.mp4", padded(readBytes(path(name("mp4", kRates[0]))), "mp4", kMiB / 8));
    SlowFileSystem slow;
    EXPECT_EQ(readContainerHeader(file.string(), "mp4", slow).fps, 25.0L) << "within 5 s";
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(
        readContainerHeader(file.string(), "mp4", slow, {.time = std::chrono::milliseconds(50)})
            .fps,
        0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(5000))
        << "the probe stops at its bound";
}

TEST(DamagedMovie, ANegativePictureSizeIsNoSizeAndTheRateStillCounts) {
    // A WebM header whose picture height is stored as a number past 2^31.
    const MovieData data = readContainerHeader(TRELOMAT_MEDIA_DATA "/negative_height.webm", "webm");
    EXPECT_EQ(data.fps, 25.0L);
    EXPECT_EQ(data.width, 0);
    EXPECT_EQ(data.height, 0);
    EXPECT_EQ(data.seconds, 0);
}
