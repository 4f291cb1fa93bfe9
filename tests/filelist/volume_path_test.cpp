/*
 * Tests path helpers for choosing a folder by volume and fileAttributes. They find the mount point
 * that holds a directory and list the chain of directories from it down. They also list visible
 * subdirectories and give the same attribute bits for a file as the walk does.
 */
#include "filelist/scan.h"
#include "filelist/volume_path.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace trelomat;
using testing_support::TempDir;
namespace fs = std::filesystem;

TEST(VolumeOfPath, IsTheLongestMountPointOnWholeComponents) {
    const std::vector<std::string> roots = {"/", "/home", "/media/usb"};
    struct Case {
        const char* directory;
        const char* volume;
    };
    // "/homeless" and "/media/usb2" begin with a mount point's text but not on a whole component,
    // so they fall back to "/".
    for (const Case& c :
         {Case{"/", "/"}, Case{"/home", "/home"}, Case{"/home/ala/Filmy", "/home"},
          Case{"/homeless", "/"}, Case{"/media/usb2/x", "/"}, Case{"/media/usb/x", "/media/usb"}})
        EXPECT_EQ(volumeOfPath(c.directory, roots), c.volume) << c.directory;
    // When no root holds the directory, the result is an empty string.
    EXPECT_EQ(volumeOfPath("/home/ala", {"/media"}), "");
}

TEST(PathFromRoot, GoesFromTheMountPointDownToTheDirectory) {
    using Path = std::vector<std::string>;
    EXPECT_EQ(pathFromRoot("/", "/"), Path{"/"});
    // Each step down adds one path component, starting from the mount point itself.
    EXPECT_EQ(pathFromRoot("/", "/home/ala"), (Path{"/", "/home", "/home/ala"}));
    EXPECT_EQ(pathFromRoot("/home", "/home/ala/Filmy"),
              (Path{"/home", "/home/ala", "/home/ala/Filmy"}));
    EXPECT_EQ(pathFromRoot("/media/usb", "/media/usb"), Path{"/media/usb"});
}

TEST(ListSubdirectories, ListsVisibleDirectoriesAndLinksToThemInListingOrder) {
    TempDir dir;
    dir.write("beta/x", "");
    dir.write("Alfa/x", "");
    dir.write(".ukryty/x", "");
    dir.write("plik.txt", "");
    fs::create_directory_symlink(dir.path() / "beta", dir.path() / "gamma");
    fs::create_symlink(dir.path() / "plik.txt", dir.path() / "delta");
    // The hidden directory, the plain file and the link to a file are left out. The link to a
    // directory is kept.
    EXPECT_EQ(listSubdirectories(dir.path().string()),
              (std::vector<std::string>{"Alfa", "beta", "gamma"}));
    // A directory that does not exist gives no names.
    EXPECT_TRUE(listSubdirectories((dir.path() / "brak").string()).empty());
}

TEST(FileAttributes, GivesTheBitsTheWalkWouldGive) {
    TempDir dir;
    const auto plain = dir.write("a.txt", "");
    const auto hidden = dir.write(".b.txt", "");
    const auto readOnly = dir.write("c.txt", "");
    ::chmod(readOnly.c_str(), 0444);
    // A FIFO maps to kSystem.
    ASSERT_EQ(::mkfifo((dir.path() / "d.txt").c_str(), 0644), 0);
    EXPECT_EQ(fileAttributes(plain.string()), 0u);
    EXPECT_EQ(fileAttributes(hidden.string()), kHidden);
    EXPECT_EQ(fileAttributes(readOnly.string()), kReadOnly);
    EXPECT_EQ(fileAttributes((dir.path() / "d.txt").string()), kSystem);
    // Only the directory bit is checked, because a directory may carry other bits as well.
    EXPECT_EQ(fileAttributes(dir.path().string() + "/") & kDirectory, kDirectory);
}
