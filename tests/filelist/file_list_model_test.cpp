/*
 * Tests FileListModel, the list of plik entries behind the file list. It covers tick counts and
 * unknown-rate counts for the status texts, and which ticks the user and the program may change.
 * It also covers the changes reported to observers and finding an entry by any path that names its
 * file. Observers added with addObserver receive a ListChange holding a kind and a row, or
 * kAllRows for bulk changes. Recorder keeps these in order, so tests compare the exact sequence.
 */
#include "filelist/file_list_model.h"
#include "filelist/texts.h"
#include "support/failing_file_system.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace trelomat;
using testing_support::Call;
using testing_support::FailingFileSystem;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

// The name and directory are fixed, so only the rate and the enabled flag differ between entries.
plik entryWith(Fps fps, bool enabled = true) {
    plik entry;
    entry.nazwa = "Film.txt";
    entry.katalog = "/Filmy/";
    entry.fpsFilmu = fps;
    entry.wlaczony = enabled;
    return entry;
}

std::string ticked(const FileListModel& list) {
    return tickedText(list.tickedCount(), list.size());
}

// With conversion off, the count passed is zero, and the tests expect an empty text for that, just
// as for an empty list.
std::string unknownRates(const FileListModel& list, bool conversion) {
    return unknownRatesText(conversion ? list.unknownRateCount() : 0, list.size());
}

// Every change the observers are told of, in order.
struct Recorder {
    // The lambda captures this, so the Recorder must not be destroyed while the list can still
    // report a change.
    explicit Recorder(FileListModel& list) {
        list.addObserver([this](const ListChange& change) { changes.push_back(change); });
    }
    std::vector<ListChange> changes;
};

using Kind = ListChange::Kind;

} // namespace

TEST(FileListModel, CountsTicksAndUnknownRatesForTheStatusPanels) {
    FileListModel list;
    EXPECT_EQ(ticked(list), "  Zaznaczono : 0/0");
    EXPECT_EQ(unknownRates(list, true), "");

    std::vector<plik> entries;
    // The two zero rates are the unknown ones, giving 2 out of 5.
    for (const Fps fps : {25.0L, 0.0L, 23.976L, 0.0L, 30.0L})
        entries.push_back(entryWith(fps));
    entries[3].wlaczony = false; // disabled entries count like any other
    entries[3].zaznaczony = true;
    list.replace(std::move(entries));
    // Entry 3 is already ticked although disabled, so ticking entry 0 makes 2 ticked.
    list.setTicked(0, true);
    EXPECT_EQ(ticked(list), "  Zaznaczono : 2/5");
    EXPECT_EQ(unknownRates(list, true), "  Nieznane fps: 2/5");
    EXPECT_TRUE(unknownRate(list[1], true));
    EXPECT_FALSE(unknownRate(list[0], true));
    // With the timing conversion off no entry is flagged.
    EXPECT_EQ(unknownRates(list, false), "");
    EXPECT_FALSE(unknownRate(list[1], false));

    // Clearing empties the list, so both counts return to zero.
    list.clear();
    EXPECT_EQ(ticked(list), "  Zaznaczono : 0/0");
    EXPECT_EQ(list.unknownRateCount(), 0u);
}

TEST(FileListModel, TheUserTicksEnabledEntriesOnlyAndTheProgramAny) {
    FileListModel list;
    list.replace({entryWith(25), entryWith(25, false), entryWith(25)});
    Recorder recorder(list);

    // toggle returns whether the tick changed, and only a change is reported.
    EXPECT_TRUE(list.toggle(0));
    EXPECT_FALSE(list.toggle(1)); // disabled: nothing changes, nobody is told
    EXPECT_FALSE(list[1].zaznaczony);
    EXPECT_EQ(list.tickedCount(), 1u);
    list.setTicked(1, true); // the program may tick what the user cannot
    EXPECT_EQ(list.tickedCount(), 2u);
    list.setTicked(1, true); // no change, no news
    EXPECT_TRUE(list.toggle(0));
    EXPECT_EQ(list.tickedCount(), 1u);

    // Tick-all ticks the enabled entries and keeps a disabled one ticked; untick-all clears all.
    list.tickAll();
    EXPECT_TRUE(list[0].zaznaczony && list[1].zaznaczony && list[2].zaznaczony);
    EXPECT_EQ(list.tickedCount(), 3u);
    // Once the program has unticked the disabled entry, tickAll leaves it unticked, so 2 remain.
    list.setTicked(1, false);
    list.tickAll();
    EXPECT_FALSE(list[1].zaznaczony);
    EXPECT_EQ(list.tickedCount(), 2u);
    list.untick({0, 1});
    EXPECT_EQ(list.tickedCount(), 1u);
    EXPECT_TRUE(list[2].zaznaczony);
    list.untickAll();
    EXPECT_EQ(list.tickedCount(), 0u);

    // Tracing the calls: each toggle or single setTicked that changes a tick reports its row.
    // tickAll, untick of a set and untickAll each report kAllRows. The refused toggle and the
    // repeated setTicked report nothing, which makes eight records.
    EXPECT_EQ(recorder.changes, (std::vector<ListChange>{{Kind::Ticks, 0},
                                                         {Kind::Ticks, 1},
                                                         {Kind::Ticks, 0},
                                                         {Kind::Ticks, kAllRows},
                                                         {Kind::Ticks, 1},
                                                         {Kind::Ticks, kAllRows},
                                                         {Kind::Ticks, kAllRows},
                                                         {Kind::Ticks, kAllRows}}));
}

TEST(FileListModel, ObserversHearOfEachNewListAndEachAddedEntry) {
    TempDir dir;
    const std::string a = dir.write("a.txt", "{1}{2}a\n").string();
    const std::string notes = dir.write("notes.txt", "not subtitles\n").string();
    FileListModel list;
    Recorder first(list);
    Recorder second(list);

    // replace reports Reset and a successful add reports Added with the new row. The refused add
    // reports nothing and clear reports Reset. Every observer receives each change.
    list.replace({entryWith(25), entryWith(0)});
    EXPECT_FALSE(list.add(notes, 0));
    ASSERT_TRUE(list.add(a, 0));
    EXPECT_EQ(list.size(), 3u);
    EXPECT_EQ(list[2].sciezka(), a);
    EXPECT_EQ(list.unknownRateCount(), 2u); // the added file has no movie beside it
    list.clear();
    const std::vector<ListChange> expected = {{Kind::Reset, 0}, {Kind::Added, 2}, {Kind::Reset, 0}};
    EXPECT_EQ(first.changes, expected);
    EXPECT_EQ(second.changes, expected);
}

TEST(FileListModel, FindsTheEntryOfAFileWhateverPathNamesIt) {
    TempDir dir;
    const fs::path a = dir.write("inny/a.txt", "{1}{2}a\n");
    const fs::path b = dir.write("inny/b.txt", "{1}{2}b\n");
    // skrot is a second name for the inny directory.
    fs::create_directory_symlink(dir.path() / "inny", dir.path() / "skrot");
    FileListModel list;
    ASSERT_TRUE(list.add(a.string(), 0));
    ASSERT_TRUE(list.add(b.string(), 0));

    // Matching is by the file each path reaches, so a path through the link or through "." finds
    // the same entry.
    EXPECT_EQ(list.find(b.string()), 1u);
    EXPECT_EQ(list.find((dir.path() / "skrot" / "b.txt").string()), 1u);
    EXPECT_EQ(list.find((dir.path() / "inny" / "." / "a.txt").string()), 0u);
    EXPECT_EQ(list.find((dir.path() / "inny" / "c.txt").string()), std::nullopt);
    // The directory itself is no entry's file.
    EXPECT_EQ(list.find(dir.path().string()), std::nullopt);

    // A file replaced since the entry was made still matches by its path.
    fs::rename(dir.write("inny/a.new", "{1}{2}new\n"), a);
    EXPECT_EQ(list.find(a.string()), 0u);
    // A path that reaches nothing matches only an entry of exactly that path.
    fs::remove(b);
    // The removed file's exact path still matches, but the path through the link can no longer be
    // compared with it.
    EXPECT_EQ(list.find(b.string()), 1u);
    EXPECT_EQ(list.find((dir.path() / "skrot" / "b.txt").string()), std::nullopt);
}

TEST(FileListModel, FindingAFileCostsOneStatHoweverLongTheList) {
    TempDir dir;
    std::vector<plik> entries;
    for (int i = 0; i < 1000; ++i) {
        const std::string path = dir.write("f" + std::to_string(i) + ".txt", "[1][2]x\n").string();
        // The entries are built outside the model so that only find runs against the counting file
        // system.
        ASSERT_TRUE(addSubtitleFile(entries, path, 0));
    }
    FileListModel list;
    list.replace(std::move(entries));
    FailingFileSystem counted;
    const fs::path link = dir.path() / "link.txt";
    fs::create_symlink(dir.path() / "f999.txt", link);
    // No failures are set, so the file system only counts calls. Each find stats the wanted path
    // once and never lstat's or opens an entry: two finds cost two stat calls in a list of 1000
    // entries.
    EXPECT_EQ(list.find(link.string(), counted), 999u);
    EXPECT_EQ(list.find((dir.path() / "none.txt").string(), counted), std::nullopt);
    EXPECT_EQ(counted.calls(Call::stat), 2);
    EXPECT_EQ(counted.calls(Call::lstat) + counted.calls(Call::open), 0);
}
