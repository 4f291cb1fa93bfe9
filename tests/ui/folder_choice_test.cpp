/*
 * Checks the directory list. Showing a directory rescans it once and fills DirectoryListBox1 with
 * each directory from the root down to it, then its subdirectories, with its own row current.
 * Activating a listed row shows that directory. Showing the same directory again, choosing the
 * same volume, or asking for a missing path or a file changes nothing.
 */
#include "file_list_fixture.h"

#include <QListWidget>
#include <filesystem>
#include <gtest/gtest.h>

using namespace trelomat;
using namespace trelomat::ui_test;
namespace fs = std::filesystem;

TEST_F(FileList, DirectoryListShowsTheWayDownThenTheSubdirectories) {
    dir.write("A/Beta/b.txt", kMdvd);
    dir.write("A/alfa/a.txt", kMdvd);
    dir.write("A/.ukryty/u.txt", kMdvd);
    dir.write("A/plik.txt", kMdvd);
    PhaseRecorder recorder(*form);
    ASSERT_TRUE(form->showDirectory(dir.path() / "A"));
    EXPECT_EQ(recorder.phases.size(), 3u); // the change rescans
    EXPECT_EQ(names(), (std::vector<std::string>{"plik.txt"}));

    QListWidget* list = form->DirectoryListBox1;
    const auto pathOf = [list](int row) {
        return list->item(row)->data(Qt::UserRole).toByteArray().toStdString();
    };
    const std::string a = fs::canonical(dir.path() / "A").string();
    // The last three rows are A, alfa and Beta, so subdirectories sort without regard to case, and
    // the hidden .ukryty is not offered.
    ASSERT_GE(list->count(), 3);
    EXPECT_EQ(pathOf(list->count() - 3), a);
    EXPECT_EQ(list->currentRow(), list->count() - 3);
    EXPECT_EQ(pathOf(list->count() - 2), a + "/alfa");
    EXPECT_EQ(pathOf(list->count() - 1), a + "/Beta");
    EXPECT_EQ(pathOf(0), "/");
    EXPECT_EQ(list->item(list->count() - 1)->text().trimmed(), QStringLiteral("Beta"));

    // Opening a subdirectory shows it and rescans; showing the same directory again does not.
    emit list->itemActivated(list->item(list->count() - 1));
    EXPECT_EQ(form->shownDirectory(), fs::path(a + "/Beta"));
    EXPECT_EQ(names(), (std::vector<std::string>{"b.txt"}));
    recorder.phases.clear();
    // The trailing slash names the same directory, so no phase is recorded.
    EXPECT_TRUE(form->showDirectory(dir.path() / "A/Beta/"));
    EXPECT_TRUE(recorder.phases.empty());

    // Choosing the volume already shown does nothing.
    form->DriveComboBox1Change();
    EXPECT_TRUE(recorder.phases.empty());
    EXPECT_EQ(form->shownDirectory(), fs::path(a + "/Beta"));

    EXPECT_FALSE(form->showDirectory(dir.path() / "nie_ma"));
    EXPECT_FALSE(form->showDirectory(dir.path() / "A/plik.txt"));
    EXPECT_EQ(form->shownDirectory(), fs::path(a + "/Beta"));
}
