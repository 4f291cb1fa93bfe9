/*
 * Starts the main window with different settings files and command-line arguments and checks what
 * its creation handler produces: the window's place and size, the tick boxes and choices it reads,
 * the directory it shows and makes current, and what it stores. StartUp::start builds a new window
 * on each call and runs FormCreate under a ModalWatcher, which returns any error box's text. The
 * ConfigHome base supplies the settings file through writeFile and content, and the home directory
 * through home(). Tests that loop restart the window for each case, so every case reads the
 * settings file afresh.
 */
#include "modal_watcher.h"
#include "settings/store.h"
#include "support/config_home.h"
#include "ui/application.h"
#include "ui/glyph_button.h"
#include "ui/main_window.h"
#include "ui/saved_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace trelomat;
using testing_support::ConfigHome;

namespace {

// The first line of the settings file; stored() and the damaged-file cases put it in front of
// their values so the rest of the file is laid out as a save lays it out.
constexpr const char* kHeader =
    "; Trelomat settings. Values: name=dword:<decimal>, name=sz:<text>, name=hex:<bytes>\n";

// Settings as a save writes them, with the given directory.
std::string stored(const std::string& values, const std::string& sciezka) {
    // The directory line comes last, so a test that compares content() byte for byte must give the
    // values in the order a save writes them.
    return std::string(kHeader) + values + "sciezka=sz:" + sciezka + "\n";
}

// Each of the seven tick boxes is set opposite to kLayoutTicks, so a test can tell stored values
// apart from the layout's own.
constexpr const char* kOptions = "kolory=dword:0\nkroj=dword:0\nzamiana=dword:0\nslesz=dword:1\n"
                                 "interpunkcja=dword:0\nformat=dword:1\nkopia=dword:1\n";

class StartUp : public ConfigHome {
protected:
    void TearDown() override {
        form.reset();
        ConfigHome::TearDown();
    }

    // Creates the window and runs its creation handler as the program start does; returns the
    // error box's text, empty when none was shown.
    QString start(std::optional<std::filesystem::path> commandLineArgument = std::nullopt) {
        // Replacing the previous window lets a test call start() several times, and each call runs
        // a whole new start.
        form = std::make_unique<Tform1>();
        // Set before FormCreate runs; nullopt stands for a start without an argument.
        form->commandLineArgument = std::move(commandLineArgument);
        // Created before the handler runs, so it catches an error box raised during the start; its
        // text stays empty if none appears.
        ModalWatcher watcher;
        runHandler([this] { form->FormCreate(); });
        return watcher.text;
    }

    // The primary screen's full size, from which the expected centred places are computed.
    QSize screen() const { return QApplication::primaryScreen()->geometry().size(); }

    // The tick states in the order kLayoutTicks and the expected vectors use.
    std::vector<bool> ticks() const {
        std::vector<bool> result;
        for (QCheckBox* box : {form->kolory, form->kroj, form->zamiana, form->slesz,
                               form->interpunkcja, form->format, form->kopia})
            result.push_back(box->isChecked());
        return result;
    }

    // True once the start has set the file list's viewport to accept drops, which shows that the
    // start ran to its end even after an error.
    bool dropTargetInPlace() const { return form->ScrollBox1->viewport()->acceptDrops(); }

    std::unique_ptr<Tform1> form;
};

// The tick states before any settings are applied, which a first start stores as 1, 1, 1, 0, 1, 0,
// 0.
const std::vector<bool> kLayoutTicks = {true, true, true, false, true, false, false};

} // namespace

TEST_F(StartUp, FirstStartStoresWhatTheWindowShowsAndReadsItBack) {
    EXPECT_EQ(start(), QString());
    // Centring uses an outer size of 510 x 616, the client's 496 x 592 plus the frame. On a 1920 x
    // 1080 screen, left = 705 and top = 232.
    const int left = (screen().width() - 510) / 2;
    const int top = (screen().height() - 616) / 2;
    EXPECT_EQ(form->pos(), QPoint(left, top));
    EXPECT_EQ(form->size(), QSize(496, 592));
    EXPECT_EQ(form->shownDirectory(), home());
    EXPECT_EQ(std::filesystem::current_path(), home());
    // A first start writes every value in this order, with the window's own place and size and the
    // home directory as sciezka.
    EXPECT_EQ(content(),
              stored("kolory=dword:1\nkroj=dword:1\nzamiana=dword:1\nslesz=dword:0\n"
                     "interpunkcja=dword:1\nformat=dword:0\nkopia=dword:0\n"
                     "fps=dword:2\ntyp=dword:0\nwysokosc=dword:592\n"
                     "szerokosc=dword:496\ntop=dword:" +
                         std::to_string(top) + "\nleft=dword:" + std::to_string(left) + "\n",
                     home().string()));
    EXPECT_EQ(ticks(), kLayoutTicks);
    EXPECT_EQ(form->fps->currentIndex(), 2);
    EXPECT_TRUE(dropTargetInPlace());

    // The next start finds the same and stores nothing.
    const std::string first = content();
    EXPECT_EQ(start(), QString());
    EXPECT_EQ(content(), first);
    EXPECT_EQ(form->pos(), QPoint(left, top));
}

TEST_F(StartUp, StoredValuesAreAppliedAsTheyAre) {
    const auto filmy = home() / "filmy";
    std::filesystem::create_directory(filmy);
    // The height is above the screen's, the width not 496 and the place off the screen.
    writeFile(stored(std::string(kOptions) +
                         "fps=dword:6\ntyp=dword:1\nwysokosc=dword:5000\nszerokosc=dword:800\n"
                         "top=dword:-30\nleft=dword:5000\n",
                     filmy.string()));
    EXPECT_EQ(start(), QString());
    EXPECT_EQ(ticks(), std::vector<bool>({false, false, false, true, false, true, true}));
    EXPECT_EQ(form->fps->currentIndex(), 6);
    EXPECT_EQ(form->typ->currentIndex(), 1);
    // The stored height of 5000 is held to the screen height less the frame of 24, and the stored
    // width of 800 comes back as 496.
    EXPECT_EQ(form->size(), QSize(496, screen().height() - 24));
    EXPECT_EQ(form->pos(), QPoint((screen().width() - 510) / 2, 0)); // off the screen: centred
    EXPECT_EQ(form->shownDirectory(), filmy);
    EXPECT_EQ(std::filesystem::current_path(), filmy);
    // "format" ticked shows the frame-rate controls, as a click does.
    EXPECT_TRUE(form->fps->isVisibleTo(form.get()));
    EXPECT_TRUE(form->fpsNapis->isVisibleTo(form.get()));

    // Stored as 0 again, they hide.
    writeFile(stored("kolory=dword:1\nkroj=dword:1\nzamiana=dword:1\nslesz=dword:0\n"
                     "interpunkcja=dword:1\nformat=dword:0\nkopia=dword:0\nfps=dword:4\n"
                     "typ=dword:0\nwysokosc=dword:100\nszerokosc=dword:496\ntop=dword:10\n"
                     "left=dword:20\n",
                     filmy.string()));
    EXPECT_EQ(start(), QString());
    EXPECT_FALSE(form->fps->isVisibleTo(form.get()));
    EXPECT_FALSE(form->fpsNapis->isVisibleTo(form.get()));
    EXPECT_EQ(form->fps->currentIndex(), 4);
    EXPECT_EQ(form->height(), 426);
}

// There are three ways the directory can be unusable: a path that was never created, an empty
// sciezka, and no sciezka line at all. Each falls back to home without an error box, while the
// other stored values, such as kopia=1, still apply.
TEST_F(StartUp, AGoneOrEmptyDirectoryLeavesTheHomeDirectory) {
    const std::string options = std::string(kOptions) +
                                "fps=dword:2\ntyp=dword:0\nwysokosc=dword:592\n"
                                "szerokosc=dword:496\ntop=dword:0\nleft=dword:0\n";
    for (const std::string& written : {stored(options, (home() / "skasowany").string()),
                                       stored(options, ""), std::string(kHeader) + options}) {
        writeFile(written);
        EXPECT_EQ(start(), QString()) << written;
        EXPECT_EQ(form->shownDirectory(), home()) << written;
        EXPECT_EQ(std::filesystem::current_path(), home()) << written;
        EXPECT_TRUE(form->kopia->isChecked()) << written;
    }
}

TEST_F(StartUp, ABadValueIsShownAndKeepsTheLayoutsValueWhileTheStartGoesOn) {
    const auto filmy = home() / "filmy";
    std::filesystem::create_directory(filmy);
    home_.write("filmy/Film.txt", "{1}{2}x\n");
    // values is the file's body after kHeader, and shown is the expected error text; the other
    // fields are what the window ends up with.
    struct Case {
        std::string values;
        const char* shown;
        std::vector<bool> ticks;
        int fps, typ, height;
    };
    const std::string tail = "typ=dword:1\nwysokosc=dword:500\nszerokosc=dword:496\n"
                             "top=dword:0\nleft=dword:0\nsciezka=sz:" +
                             home().string() + "\n";
    // Each case holds a missing value or a damaged one. When fps and typ are both -1, only fps is
    // named, yet typ also falls back to the layout's 0. The last case lacks every value, but only
    // kolory is named and every control keeps the layout's state.
    const std::vector<Case> cases = {
        {"kroj=dword:0\nzamiana=dword:0\nslesz=dword:1\ninterpunkcja=dword:0\nformat=dword:1\n"
         "kopia=dword:1\nfps=dword:0\n" +
             tail,
         "Failed to get data for 'kolory'",
         {true, false, false, true, false, true, true},
         0,
         1,
         500},
        {std::string(kOptions) + "fps=sz:25\n" + tail,
         "Invalid data type for 'fps'",
         {false, false, false, true, false, true, true},
         2,
         1,
         500},
        // An index that names no item, as older versions stored for none, is damaged too: the
        // choice shows the layout's item, never none.
        {std::string(kOptions) + "fps=dword:7\n" + tail,
         "Invalid data type for 'fps'",
         {false, false, false, true, false, true, true},
         2,
         1,
         500},
        {std::string(kOptions) +
             "fps=dword:-1\ntyp=dword:-1\nwysokosc=dword:500\n"
             "szerokosc=dword:496\ntop=dword:0\nleft=dword:0\nsciezka=sz:" +
             home().string() + "\n",
         "Invalid data type for 'fps'",
         {false, false, false, true, false, true, true},
         2,
         0,
         500},
        // Only the update check's group: every value is missing.
        {"[aktualizacja]\naktualizacja=hex:00,00,00,00,00,00,00,00\npomijaj=sz:\n",
         "Failed to get data for 'kolory'", kLayoutTicks, 2, 0, 592},
    };
    for (const Case& c : cases) {
        writeFile(std::string(kHeader) + c.values);
        // The message ends in an apostrophe: no full stop is added.
        EXPECT_EQ(start(filmy / "Film.txt"), QString::fromUtf8(c.shown)) << c.values;
        EXPECT_EQ(ticks(), c.ticks) << c.values;
        EXPECT_EQ(form->fps->currentIndex(), c.fps) << c.values;
        EXPECT_EQ(form->typ->currentIndex(), c.typ) << c.values;
        EXPECT_EQ(form->height(), c.height) << c.values;
        // The rest of the start: the command line's file is shown and ticked, drops work.
        EXPECT_EQ(form->shownDirectory(), filmy) << c.values;
        // filmy holds only Film.txt. The command line's directory wins over the home directory
        // that tail stores as sciezka.
        ASSERT_EQ(form->pliki().size(), 1u) << c.values;
        EXPECT_TRUE(form->pliki()[0].zaznaczony) << c.values;
        EXPECT_TRUE(dropTargetInPlace()) << c.values;
    }
}

TEST_F(StartUp, AFirstStartThatCannotSaveSaysSoAndGoesOn) {
    // A file where the settings directory belongs.
    std::filesystem::create_directories(config_.path());
    // A plain file named Trelomat blocks the settings subdirectory, so the first save fails at its
    // first value, kolory.
    config_.write("Trelomat", "");
    EXPECT_EQ(start(), QStringLiteral("Failed to set data for 'kolory'"));
    // After the failed save, the window keeps the layout's ticks and the home directory, and the
    // start still sets up drops.
    EXPECT_EQ(ticks(), kLayoutTicks);
    EXPECT_EQ(form->shownDirectory(), home());
    EXPECT_TRUE(dropTargetInPlace());
}

TEST_F(StartUp, TheCommandLineShowsADirectoryOrTheDirectoryOfAFile) {
    const auto filmy = home() / "filmy";
    std::filesystem::create_directory(filmy);
    home_.write("filmy/Film.txt", "{1}{2}x\n");
    // A directory argument is shown and made current. A file argument, whether it exists or not,
    // shows its parent and leaves home as the current directory.
    const struct {
        std::filesystem::path commandLineArgument;
        std::filesystem::path current; // a directory argument becomes the current directory
    } cases[] = {
        {filmy, filmy},
        {filmy / "Film.txt", home()},
        {filmy / "brak.txt", home()}, // a file that is not there: its directory
    };
    for (const auto& c : cases) {
        EXPECT_EQ(start(c.commandLineArgument), QString()) << c.commandLineArgument;
        EXPECT_EQ(form->shownDirectory(), filmy) << c.commandLineArgument;
        EXPECT_EQ(std::filesystem::current_path(), c.current) << c.commandLineArgument;
    }
}

TEST_F(StartUp, TheCommandLineTicksItsFileEvenWhenTheUserCouldNot) {
    const auto filmy = home() / "filmy";
    home_.write("filmy/Film.txt", "{1}{2}x\n");
    home_.write("filmy/Inny.txt", "[1][2]y\n");
    const auto readOnly = home_.write("filmy/ro.txt", "[1][2]z\n");
    // ro.txt becomes readable only by its owner; the first case expects it to be ticked all the
    // same.
    std::filesystem::permissions(readOnly, std::filesystem::perms::owner_read);
    // skrot links to filmy for the last case.
    std::filesystem::create_directory_symlink(filmy, home() / "skrot");
    const auto ticked = [this] {
        std::vector<std::string> names;
        for (const plik& entry : form->pliki())
            if (entry.zaznaczony)
                names.push_back(entry.nazwa);
        return names;
    };
    const struct {
        std::filesystem::path commandLineArgument;
        std::vector<std::string> ticked;
    } cases[] = {
        {filmy / "ro.txt", {"ro.txt"}},
        {filmy / "Film.txt", {"Film.txt"}},
        {filmy / "film.TXT", {}}, // another letter case than on disk: shown, not ticked
        {filmy, {}},
        // Through a linked folder the shown folder is the real one; the file is still ticked.
        {home() / "skrot" / "Film.txt", {"Film.txt"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(start(c.commandLineArgument), QString()) << c.commandLineArgument;
        // filmy's three files are listed whichever argument led to it.
        ASSERT_EQ(form->pliki().size(), 3u) << c.commandLineArgument;
        EXPECT_EQ(ticked(), c.ticked) << c.commandLineArgument;
        // The start button is enabled exactly when some file is ticked.
        EXPECT_EQ(form->start->buttonEnabled(), !c.ticked.empty()) << c.commandLineArgument;
    }
}

TEST_F(StartUp, TheStartedWindowEndsWithoutItsHooksCallingIntoIt) {
    // The application-wide hooks see every event sent while the window's controls are removed;
    // under the sanitizers a call into the half-destroyed window stops the test.
    ASSERT_EQ(start(home()), QString());
    // Showing, activating and focusing a tick box gives the window an active, focused state at the
    // moment it is destroyed.
    form->show();
    form->activateWindow();
    form->kolory->setFocus();
    QCoreApplication::processEvents();
    form.reset();
    // A second window takes the F1 press after the main window is gone, so any hook still bound to
    // the main window would run now.
    QWidget other;
    other.show();
    QTest::keyClick(&other, Qt::Key_F1);
    QCoreApplication::processEvents();
}

TEST_F(StartUp, AStoredPlaceOffEveryScreenIsCentredAndOutOfRangeValuesAreHeld) {
    const QSize area = screen();
    // Centring counts the stored height of 450 plus the frame of 24; on a 1920 x 1080 screen that
    // gives (705, 303).
    const QPoint centred((area.width() - 510) / 2, (area.height() - (450 + 24)) / 2);
    // The last two cases place the window at the int limits, and one also stores a width of
    // 2147483647. The off-screen check must not overflow on them, so both are centred.
    const struct {
        int left, top, width, height;
        QPoint place;
    } cases[] = {
        {-100, 50, 496, 450, {-100, 50}}, // partly on the screen: kept
        {area.width() - 20, area.height() - 10, 496, 450, {area.width() - 20, area.height() - 10}},
        {-600, 50, 496, 450, centred}, // wholly left of the screen
        {50, area.height() + 5, 496, 450, centred},
        {2147483647, -2147483647 - 1, 496, 450, centred},
        {2147483600, 2147483600, 2147483647, 450, centred},
    };
    for (const auto& c : cases) {
        const std::string values =
            std::string(kOptions) + "fps=dword:2\ntyp=dword:1\n" +
            "wysokosc=dword:450\nszerokosc=dword:" + std::to_string(c.width) +
            "\ntop=dword:" + std::to_string(c.top) + "\nleft=dword:" + std::to_string(c.left) +
            "\n";
        writeFile(stored(values, home().string()));
        EXPECT_EQ(start(), QString()) << c.left << "," << c.top;
        EXPECT_EQ(form->pos(), c.place) << c.left << "," << c.top;
        // Every case ends with a 496 x 450 window; a stored width, even 2147483647, is never
        // applied.
        EXPECT_EQ(form->size(), QSize(496, 450)) << c.left << "," << c.top;
    }
}
