/*
 * Tests drzewo, which collects subtitle files with a .txt extension in any letter case from a
 * directory and, if asked, its subdirectories. It lists a directory's own files first, then goes
 * into each subdirectory depth-first. Hidden directories are skipped, while hidden and read-only
 * files are listed but disabled. Special files are never opened, and each directory is entered
 * once whatever links lead to it. A directory that cannot be listed contributes nothing. Paths too
 * long to name are returned to the caller. SzukajPliki is checked on the deepest reachable
 * directory.
 */
#include "filelist/scan.h"
#include "support/avi_file.h"
#include "support/deep_tree.h"
#include "support/failing_file_system.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace trelomat;
using testing_support::aviBytes;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

// The entries' paths relative to `root`, in list order.
std::vector<std::string> relativePaths(const std::vector<plik>& entries, const fs::path& root) {
    // Each path must begin with the root and a separator, which are cut off.
    std::vector<std::string> paths;
    for (const auto& entry : entries)
        paths.push_back(entry.sciezka().substr(root.string().size() + 1));
    return paths;
}

// Walks with the real file system and returns only the relative paths.
std::vector<std::string> walk(const fs::path& root, bool subfolders) {
    std::vector<plik> entries;
    drzewo(root.string(), subfolders, entries);
    return relativePaths(entries, root);
}

} // namespace

TEST(Drzewo, WalksDepthFirstWithOwnFilesFirst) {
    TempDir dir;
    const auto& root = dir.path();
    dir.write("Y/y.txt", "{1}{2}y");
    dir.write("X/x.txt", "{1}{2}x");
    dir.write("X/deeper/d.txt", "{1}{2}d");
    dir.write("b.txt", "{1}{2}b");
    dir.write("a.TXT", "{1}{2}a");
    // notes.txt is not subtitles, and the other two do not end in .txt, so none of the three is
    // listed.
    dir.write("notes.txt", "not subtitles");
    dir.write("film.srt", "{1}{2}not a txt");
    dir.write("z.txt.bak", "{1}{2}backup");

    EXPECT_EQ(walk(root, true),
              (std::vector<std::string>{"a.TXT", "b.txt", "X/x.txt", "X/deeper/d.txt", "Y/y.txt"}));
    EXPECT_EQ(walk(root, false), (std::vector<std::string>{"a.TXT", "b.txt"}));
    // A root given with or without its final slash gives the same paths.
    std::vector<plik> entries;
    drzewo(root.string() + "/", false, entries);
    EXPECT_EQ(relativePaths(entries, root), walk(root, false));
}

TEST(Drzewo, SkipsHiddenDirectoriesButOffersHiddenAndReadOnlyFiles) {
    TempDir dir;
    dir.write(".hidden/h.txt", "{1}{2}h");
    dir.write(".dot.txt", "{1}{2}d");
    const auto readOnly = dir.write("ro.txt", "{1}{2}r");
    dir.write("ok.txt", "{1}{2}o");
    // Only the owner may read, which makes the file read-only.
    fs::permissions(readOnly, fs::perms::owner_read);

    std::vector<plik> entries;
    drzewo(dir.path().string(), true, entries);
    ASSERT_EQ(relativePaths(entries, dir.path()),
              (std::vector<std::string>{".dot.txt", "ok.txt", "ro.txt"}));
    // The dot-named file counts as hidden, so it is listed but disabled.
    EXPECT_FALSE(entries[0].wlaczony);
    EXPECT_TRUE(entries[1].wlaczony);
    EXPECT_FALSE(entries[2].wlaczony); // also for root, who could write it
}

TEST(Drzewo, NeverOpensFifosSocketsOrDirectoriesNamedTxt) {
    TempDir dir;
    // A FIFO named .txt could block a reader forever, so the walk must not open it.
    ASSERT_EQ(::mkfifo((dir.path() / "pipe.txt").c_str(), 0644), 0);
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = (dir.path() / "sock.txt").string();
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    socketPath.copy(address.sun_path, socketPath.size());
    // Binding creates the socket file inside the directory.
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    dir.write("folder.txt/inner.txt", "{1}{2}i");
    dir.write("real.txt", "{1}{2}r");

    // folder.txt is entered as a directory, and only the two regular files are listed.
    EXPECT_EQ(walk(dir.path(), true),
              (std::vector<std::string>{"real.txt", "folder.txt/inner.txt"}));
    ::close(sock);
}

TEST(Drzewo, EntersEachDirectoryOnceWhateverTheLinks) {
    TempDir dir;
    dir.write("A/a.txt", "{1}{2}a");
    dir.write("B/b.txt", "{1}{2}b");
    fs::create_directory_symlink(dir.path(), dir.path() / "A" / "loop");
    fs::create_directory_symlink(dir.path() / "B", dir.path() / "A" / "toB");
    fs::create_symlink(dir.path() / "A" / "a.txt", dir.path() / "link.txt");
    // loop leads back to the root, which has already been entered, and dangling.txt reaches no
    // file, so neither adds an entry.
    fs::create_symlink(dir.path() / "nowhere.txt", dir.path() / "dangling.txt");

    // B is entered through A/toB first, so not again under its own name; the linked file is
    // listed under both of its names, as two entries naming the same file.
    EXPECT_EQ(walk(dir.path(), true),
              (std::vector<std::string>{"link.txt", "A/a.txt", "A/toB/b.txt"}));
}

TEST(Drzewo, ADirectoryThatCannotBeListedContributesNothing) {
    TempDir dir;
    dir.write("open/o.txt", "{1}{2}o");
    dir.write("shut/s.txt", "{1}{2}s");
    // A root that does not exist gives an empty list.
    EXPECT_TRUE(walk(dir.path() / "missing", true).empty());

    // Every listing of "shut" fails, as for a drive that is not ready.
    testing_support::FailingFileSystem failing;
    // Every listing of this one directory fails with EACCES, while other calls go to the real file
    // system.
    failing.failOn(testing_support::Call::listDirectory, (dir.path() / "shut").string(), EACCES);
    std::vector<plik> entries;
    drzewo(dir.path().string(), true, entries, failing);
    EXPECT_EQ(relativePaths(entries, dir.path()), (std::vector<std::string>{"open/o.txt"}));
}

TEST(Drzewo, FindsMoviesInAnyLetterCaseAndNamesInAnyEncoding) {
    TempDir dir;
    // The name's non-ASCII bytes are used as they are, with no encoding assumed.
    const std::string cp1250 = "\xBF\xF3\xB3w";
    dir.write(cp1250 + ".txt", "[1][2]x");
    dir.write(cp1250 + ".AVI", aviBytes(40000, 25, 1, 1));
    dir.write("other.txt", "[1][2]x");
    std::vector<plik> entries;
    drzewo(dir.path().string(), false, entries);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].nazwa, cp1250 + ".txt");
    // The upper-case .AVI beside it gives 1000000 / 40000 = 25 fps, while other.txt has no movie
    // and keeps 0.
    EXPECT_EQ(entries[1].fpsFilmu, 25.0L);
    EXPECT_EQ(entries[0].fpsFilmu, 0);
}

// A tree deeper than a path can name: every file a path reaches is listed, and what lies
// beyond is returned for the caller to report, never skipped silently.
TEST(Drzewo, ReturnsWhatNoPathCanReach) {
    TempDir dir;
    dir.write("a.txt", "{1}{2}a");
    const testing_support::DeepTree tree(dir.path(), "{1}{2}deep");

    std::vector<plik> entries;
    const auto unreachable = drzewo(dir.path().string(), true, entries);
    // The walk lists only a.txt and returns the two names the test tree reports as out of reach.
    EXPECT_EQ(unreachable, (std::vector<std::string>{tree.longName(), tree.firstUnreachable()}));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].nazwa, "a.txt");

    entries.clear();
    // Starting from the deepest reachable directory, SzukajPliki returns the long name and adds no
    // entry.
    EXPECT_EQ(SzukajPliki(tree.lastReachable(), entries),
              std::vector<std::string>{tree.longName()});
    EXPECT_TRUE(entries.empty());
    // Without subfolders the deep tree is never entered, so nothing is returned.
    EXPECT_TRUE(drzewo(dir.path().string(), false, entries).empty());
}
