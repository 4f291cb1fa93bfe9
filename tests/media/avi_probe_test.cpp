#include "media/avi_probe.h"
#include "media/movie_lookup.h"
#include "support/avi_file.h"
#include "support/failing_file_system.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace trelomat;
using testing_support::aviBytes;
using testing_support::Call;
using testing_support::FailingFileSystem;
using testing_support::TempDir;

namespace {

struct HeaderCase {
    std::string bytes;
    Fps fps;
    std::int32_t seconds, width, height;
};

} // namespace

TEST(PobierzDaneAVI, ReadsTheMainHeader) {
    const std::vector<HeaderCase> cases = {
        {aviBytes(40000, 135000, 720, 576), 25.0L, 5400, 720, 576},
        // Truncated, never rounded: 5964.244 seconds.
        {aviBytes(41708, 143000, 640, 272), 1000000.0L / 41708, 5964, 640, 272},
        {aviBytes(33367, 100000, 1, 2), 1000000.0L / 33367, 3336, 1, 2},
        // A known rate without a picture height still counts.
        {aviBytes(40000, 25, 720, 0), 25.0L, 1, 720, 0},
        // Not an AVI at all: the numbers at the offsets are the result.
        {std::string(32, 'x') + aviBytes(40000, 50, 3, 4).substr(32), 25.0L, 2, 3, 4},
        // Exactly 72 bytes is enough.
        {aviBytes(40000, 50, 3, 4, 72), 25.0L, 2, 3, 4},
        // The all-zero cases: too short, no or negative time per frame, time beyond 32 bits.
        {aviBytes(40000, 50, 3, 4, 72).substr(0, 71), 0, 0, 0, 0},
        {aviBytes(0, 50, 3, 4), 0, 0, 0, 0},
        {aviBytes(-40000, 50, 3, 4), 0, 0, 0, 0},
        {aviBytes(INT32_MAX, INT32_MAX, 3, 4), 0, 0, 0, 0},
        // A damaged header's negative numbers: no running time, no size; the rate still counts.
        {aviBytes(40000, INT32_MIN, -5, INT32_MIN), 25.0L, 0, 0, 0},
        {aviBytes(40000, -50, 720, 576), 25.0L, 0, 720, 576},
        {aviBytes(40000, 50, -5, 576), 25.0L, 2, 0, 0},
        {aviBytes(40000, 50, 720, -1), 25.0L, 2, 0, 0},
        // Rates outside 1 to 1,000 fps would wreck every timing: no movie.
        {aviBytes(1, 50, 3, 4), 0, 0, 0, 0},
        {aviBytes(999, 50, 3, 4), 0, 0, 0, 0},
        {aviBytes(1000001, 50, 3, 4), 0, 0, 0, 0},
        {aviBytes(1000, 5000, 3, 4), 1000.0L, 5, 3, 4},
        {aviBytes(1000000, 50, 3, 4), 1.0L, 50, 3, 4},
        {"", 0, 0, 0, 0},
    };
    TempDir dir;
    for (const auto& c : cases) {
        dir.write("Film.avi", c.bytes);
        // Counts the bytes read, so the probe is seen to read 16 bytes only, and writes nothing.
        FailingFileSystem fs;
        fs.failFrom(Call::write, 0, EIO);
        const MovieData data = PobierzDaneAVI((dir.path() / "Film.txt").string(), fs);
        EXPECT_EQ(data.fps, c.fps) << c.seconds;
        EXPECT_EQ(data.seconds, c.seconds);
        EXPECT_EQ(data.width, c.width);
        EXPECT_EQ(data.height, c.height);
        EXPECT_LE(fs.bytesRead(), 16u);
        EXPECT_EQ(fs.calls(Call::write), 0) << "the probe wrote";
    }
}

TEST(PobierzDaneAVI, FindsTheMovieByNameInAnyLetterCase) {
    TempDir dir;
    const std::string subtitles = (dir.path() / "Film.TXT").string();
    EXPECT_EQ(aviName(subtitles), (dir.path() / "Film.avi").string());
    EXPECT_EQ(PobierzDaneAVI(subtitles).fps, 0) << "no movie beside it";

    dir.write("FILM.Avi", aviBytes(40000, 25, 1, 1));
    EXPECT_EQ(PobierzDaneAVI(subtitles).fps, 25.0L);
    // The exact name wins over one in another case.
    dir.write("Film.avi", aviBytes(50000, 25, 1, 1));
    EXPECT_EQ(PobierzDaneAVI(subtitles).fps, 20.0L);

    EXPECT_EQ(matchMovieName("Film.avi", {"a.avi", "FILM.AVI", "film.avi"}), "FILM.AVI");
    EXPECT_EQ(matchMovieName("Film.avi", {"FILM.AVI", "Film.avi"}), "Film.avi");
    EXPECT_EQ(matchMovieName("Film.avi", {"Film.av", "Film.avi.x"}), "");
    // Names are bytes; only ASCII letters fold.
    EXPECT_EQ(matchMovieName("\xBF\xF3\xB3w.avi", {"\xBF\xF3\xB3W.AVI"}), "\xBF\xF3\xB3W.AVI");
}

TEST(PobierzDaneAVI, ReadsReadOnlyMoviesAndNeverOpensAFifo) {
    TempDir dir;
    const auto movie = dir.write("ro.avi", aviBytes(40000, 25, 1, 1));
    std::filesystem::permissions(movie, std::filesystem::perms::owner_read);
    EXPECT_EQ(PobierzDaneAVI((dir.path() / "ro.txt").string()).fps, 25.0L);

    ASSERT_EQ(::mkfifo((dir.path() / "pipe.avi").c_str(), 0644), 0);
    EXPECT_EQ(PobierzDaneAVI((dir.path() / "pipe.txt").string()).fps, 0);
    std::filesystem::create_directory(dir.path() / "folder.avi");
    EXPECT_EQ(PobierzDaneAVI((dir.path() / "folder.txt").string()).fps, 0);
}
