// The main window's volume and directory choice, its file list and the conversion run.

#include "core/conversion_run.h"
#include "core/file_system.h"
#include "event_hook.h"
#include "filelist/geometry.h"
#include "filelist/scan.h"
#include "filelist/texts.h"
#include "filelist/volume_path.h"
#include "format_choice.h"
#include "ui/GlyphButton.h"
#include "ui/Unit1.h"
#include "ui/application.h"
#include "ui/file_list_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <algorithm>
#include <exception>
#include <functional>
#include <initializer_list>
#include <sys/stat.h>
#include <utility>

namespace trelomat {

namespace {

// Shown in `brak` whenever the list is empty; DirectoryListBox1Change swaps in kProszeCzekac for
// the length of the walk and puts this text back afterwards.
const char* const kBrak = "Brak plików z napisami w podanym katalogu.";
const char* const kProszeCzekac = "Proszę czekać...";

// The hourglass for the whole application until it is given back or goes out of scope.
class WaitCursor {
public:
    // Qt stacks override cursors, so each one set here must be taken off exactly once.
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { restore(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

    // The flag lets a handler give the cursor back early, before an error box, without the
    // destructor taking off a second cursor that somebody else set.
    void restore() {
        if (active_)
            QGuiApplication::restoreOverrideCursor();
        active_ = false;
    }

private:
    bool active_ = true;
};

// Turns file-system bytes into display text through Qt's local file-name decoding, so names that
// are not valid UTF-8 still show.
QString shown(const std::string& bytes) {
    return QFile::decodeName(QByteArray::fromStdString(bytes));
}

// Empty when the path cannot be resolved, cannot be stat'ed or is not a directory, for example a
// link to a plain file; callers read empty as "not a reachable directory".
std::string realDirectory(const std::filesystem::path& path) {
    std::string real = FileSystem::real().realPath(path.c_str());
    struct stat info {};
    if (real.empty() || ::stat(real.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return {};
    return real;
}

} // namespace

// The order at the end matters: the selector must be filled before the directory list, because the
// list takes its volume from the selector's current index.
void Tform1::createFileListBehaviour() {
    listaPlikow = new TFileListView(pliki_, *ScrollBox1, ScrollBox1Content);
    // The last status panel grows with its text, as the last panel of a status bar fills it.
    StatusBarPanels[2]->setMaximumWidth(QWIDGETSIZE_MAX);
    // The view covers the content widget, so `brak` has to sit above it for the empty-list message
    // to be seen.
    brak->raise();
    // The entries take the list box's place in the tab order.
    QWidget::setTabOrder(DriveComboBox1, listaPlikow);
    QWidget::setTabOrder(listaPlikow, kopia);

    connect(DriveComboBox1, &QComboBox::activated, this, [this] { DriveComboBox1Change(); });
    connect(DirectoryListBox1, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { otworzKatalog(item); });
    connect(podfoldery, &QCheckBox::toggled, this, [this] { podfolderyClick(); });
    connect(format, &QCheckBox::toggled, this, [this] { formatClick(); });
    connect(start, &TGlyphButton::clicked, this, [this] { GlyphButton3Click(); });
    connect(GlyphButton1, &TGlyphButton::clicked, this, [this] { GlyphButton1Click(); });
    connect(GlyphButton2, &TGlyphButton::clicked, this, [this] { GlyphButton2Click(); });
    connect(listaPlikow, &TFileListView::kliknieto, this, [this] { KliknieciePliku(); });

    // The wheel moves the list by 3 pixels, over the rows and over the scroll bar alike.
    for (QWidget* part : std::initializer_list<QWidget*>{listaPlikow, ScrollBox1->viewport(),
                                                         ScrollBox1->verticalScrollBar()}) {
        // Every wheel event on these widgets is answered here and the hook returns true for it: a
        // negative vertical delta scrolls down, a positive one up, and a zero delta (a purely
        // sideways turn) moves nothing.
        part->installEventFilter(new EventHook(part, [this](QObject*, QEvent* event) {
            if (event->type() != QEvent::Wheel)
                return false;
            const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
            if (delta < 0)
                ScrollBox1MouseWheelDown();
            else if (delta > 0)
                ScrollBox1MouseWheelUp();
            return true;
        }));
    }
    // Volumes come and go: the selector lists them afresh each time the user reaches for it.
    DriveComboBox1->installEventFilter(
        new EventHook(DriveComboBox1, [this](QObject*, QEvent* event) {
            // Runs before the selector handles the press, and returns false so that the selector
            // still opens on the fresh list.
            if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress)
                odswiezWolumeny();
            return false;
        }));

    // The design state shows the home directory; the list is built by the start-up.
    const std::string home = realDirectory(katalogDomowy());
    katalog_ = home.empty() ? "/" : home;
    odswiezWolumeny();
    pokazListeKatalogow();
}

// Refilling changes the current index without firing `activated`, so DriveComboBox1Change does not
// run. The selection becomes the volume that wolumenSciezki picks for the shown directory, or none
// (-1) when no root matches.
void Tform1::odswiezWolumeny() {
    wolumeny_ = zamontowaneWolumeny();
    std::vector<std::string> roots;
    DriveComboBox1->clear();
    for (const Wolumen& volume : wolumeny_) {
        roots.push_back(volume.korzen);
        DriveComboBox1->addItem(volume.nazwa);
    }
    const auto shownVolume =
        std::find(roots.begin(), roots.end(), wolumenSciezki(katalog_.native(), roots));
    DriveComboBox1->setCurrentIndex(
        shownVolume == roots.end() ? -1 : static_cast<int>(shownVolume - roots.begin()));
}

// Also records the shown directory as the last one seen on the selected volume, or under "/" when
// nothing is selected. Each item keeps its full path as bytes in Qt::UserRole, and its text is
// indented two spaces per depth.
void Tform1::pokazListeKatalogow() {
    DirectoryListBox1->clear();
    const int volume = DriveComboBox1->currentIndex();
    const std::string root = volume < 0 ? "/" : wolumeny_[static_cast<size_t>(volume)].korzen;
    ostatnieKatalogi_[root] = katalog_.native();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    int depth = 0;
    const auto add = [this, &depth](const QIcon& icon, const std::string& path, QString name) {
        auto* item = new QListWidgetItem(icon, QString(2 * depth, u' ') + name, DirectoryListBox1);
        item->setData(Qt::UserRole, QByteArray::fromStdString(path));
        return item;
    };
    // The way down from the volume's root, then the shown directory's subdirectories.
    QListWidgetItem* current = nullptr;
    for (const std::string& directory : drogaKatalogu(root, katalog_.native())) {
        // The first item shows its whole path; deeper ones show only the part after the last '/',
        // so "/home/ala" shows as "ala".
        current =
            add(open, directory,
                depth == 0 ? shown(directory) : shown(directory.substr(directory.rfind('/') + 1)));
        ++depth;
    }
    // Keeps the root from getting a double slash: "/" with "x" gives "/x", and "/home" gives
    // "/home/x".
    const std::string parent = katalog_.native() == "/" ? "/" : katalog_.native() + "/";
    for (const std::string& name : podkatalogi(katalog_.native()))
        add(closed, parent + name, shown(name));
    // Selects the last item of the way down, which is the shown directory; when that way is empty,
    // `current` stays null and nothing is selected.
    DirectoryListBox1->setCurrentItem(current);
}

bool Tform1::pokazKatalog(const std::filesystem::path& katalog) {
    const std::string real = realDirectory(katalog);
    if (real.empty())
        return false;
    // The selector and the tree are refreshed on every call, but the costly rescan runs only when
    // the real path differs; it can throw once the window is ready again.
    const bool changed = real != katalog_.native();
    katalog_ = real;
    odswiezWolumeny();
    pokazListeKatalogow();
    if (changed)
        DirectoryListBox1Change();
    return true;
}

void Tform1::otworzKatalog(QListWidgetItem* item) {
    // A directory that has gone meanwhile gives way to the nearest one above it that is left.
    std::filesystem::path directory = item->data(Qt::UserRole).toByteArray().toStdString();
    // Climbs until a directory shows, or stops at the root even if the root fails too: a vanished
    // "/a/b/c" tries "/a/b", then "/a", then "/".
    while (!pokazKatalog(directory) && directory != directory.parent_path())
        directory = directory.parent_path();
}

void Tform1::DriveComboBox1Change() {
    const int index = DriveComboBox1->currentIndex();
    if (index < 0)
        return;
    const std::string root = wolumeny_[static_cast<size_t>(index)].korzen;
    std::vector<std::string> roots;
    for (const Wolumen& volume : wolumeny_)
        roots.push_back(volume.korzen);
    // Choosing the volume the shown directory already lies on leaves everything as it is.
    if (root == wolumenSciezki(katalog_.native(), roots))
        return;
    const auto last = ostatnieKatalogi_.find(root);
    if ((last != ostatnieKatalogi_.end() && pokazKatalog(last->second)) || pokazKatalog(root))
        return;
    // The volume cannot be read: the selector goes back to the shown directory's volume.
    odswiezWolumeny();
}

void Tform1::ustawStan(const char* tekst) {
    StatusBarPanels[0]->setText(QString::fromUtf8(tekst));
    // Paints at once, because the work that follows keeps the event loop from painting.
    repaint();
}

void Tform1::DirectoryListBox1Change() {
    ustawStan("KASOWANIE LISTY");
    WaitCursor cursor;
    pliki_.clear();
    // Drops the old rows from the view before the walk, so it never draws entries that are gone.
    listaPlikow->umiescWiersze();
    StatusBarPanels[0]->setText(QStringLiteral("WYSZUKIWANIE"));
    brak->setText(QString::fromUtf8(kProszeCzekac));
    brak->show();
    repaint();
    // Whatever stops the walk, the list keeps the entries found so far and the window is
    // ready again before the error is reported.
    std::exception_ptr failure;
    try {
        drzewo(katalog_.native(), podfoldery->isChecked(), pliki_);
    } catch (...) {
        failure = std::current_exception();
    }
    brak->hide();
    ustawStan("WYPEŁNIANIE LISTY");
    // The text must be back to kBrak before KliknieciePliku, which shows `brak` again when the
    // walk found nothing.
    brak->setText(QString::fromUtf8(kBrak));
    ustawPrzyciskiZaznaczania();
    listaPlikow->umiescWiersze();
    cursor.restore();
    KliknieciePliku();
    okienkoPlikow();
    KoloryPlikow();
    StatusBarPanels[0]->setText(QStringLiteral("GOTOWY"));
    if (failure)
        std::rethrow_exception(failure);
}

void Tform1::podfolderyClick() {
    DirectoryListBox1Change();
}

bool Tform1::DodajPlikZNapisami(const std::filesystem::path& sciezka, unsigned atrybuty) {
    // Rows are placed again only when an entry was really added.
    if (!trelomat::DodajPlikZNapisami(pliki_, sciezka.native(), atrybuty))
        return false;
    listaPlikow->umiescWiersze();
    return true;
}

void Tform1::KliknieciePliku() {
    // An empty list shows "0/0" and disables `start`; otherwise `start` is enabled when at least
    // one entry is ticked.
    if (pliki_.empty()) {
        start->setButtonEnabled(false);
        brak->show();
        StatusBarPanels[1]->setText(QStringLiteral("  Zaznaczono : 0/0"));
        return;
    }
    brak->hide();
    start->setButtonEnabled(std::any_of(pliki_.begin(), pliki_.end(),
                                        [](const plik& wpis) { return wpis.zaznaczony; }));
    StatusBarPanels[1]->setText(QString::fromStdString(tekstZaznaczono(pliki_)));
}

void Tform1::okienkoPlikow() {
    listaPlikow->ustawSzerokoscPola(szerokoscPola(pliki_.size(), ScrollBox1->height()));
}

void Tform1::KoloryPlikow() {
    // The default rate is on screen exactly while the timing conversion is on.
    const bool conversion = !fps->isHidden();
    listaPlikow->ustawKolorNieznanych(conversion);
    StatusBarPanels[2]->setText(QString::fromStdString(tekstNieznaneFps(pliki_, conversion)));
}

void Tform1::GlyphButton1Click() {
    for (plik& wpis : pliki_)
        wpis.zaznaczony = false;
    listaPlikow->update();
    KliknieciePliku();
}

void Tform1::GlyphButton2Click() {
    for (plik& wpis : pliki_)
        wpis.zaznaczony = wpis.zaznaczony || wpis.wlaczony;
    listaPlikow->update();
    KliknieciePliku();
}

void Tform1::zaznaczPlik(std::size_t indeks, bool zaznaczony) {
    // at() throws std::out_of_range on a bad index before any tick or counter changes.
    pliki_.at(indeks).zaznaczony = zaznaczony;
    listaPlikow->update();
    KliknieciePliku();
}

void Tform1::ustawPrzyciskiZaznaczania() {
    const bool show = pliki_.size() >= 2;
    GlyphButton1->setVisible(show);
    GlyphButton2->setVisible(show);
}

bool Tform1::przyciskiZaznaczaniaWidoczne() const {
    // Checking one button is enough, since ustawPrzyciskiZaznaczania always shows or hides both
    // together.
    return !GlyphButton2->isHidden();
}

void Tform1::GlyphButton3Click() {
    WaitCursor cursor;
    ustawStan("KONWERSJA");
    // The options are read from the controls at the moment of the click, not from any stored copy.
    const OpcjeKonwersji opcje{
        .korekty = {.kolory = kolory->isChecked(),
                    .kroj = kroj->isChecked(),
                    .slesz = slesz->isChecked(),
                    .zamiana = zamiana->isChecked(),
                    .interpunkcja = interpunkcja->isChecked()},
        .format = targetFormat(format->isChecked(), typ->currentIndex()),
        .fps = fpsAt(fps->currentIndex()),
        .kopia = kopia->isChecked(),
    };
    std::vector<ZadanieKonwersji> zadania;
    // Only ticked entries become tasks, in list order.
    for (const plik& wpis : pliki_) {
        if (wpis.zaznaczony)
            zadania.push_back({wpis.sciezka(), wpis.znacznik, wpis.fpsFilmu});
    }
    try {
        przebiegKonwersji(zadania, opcje);
    } catch (const std::exception& error) {
        // The list stays as it is; the window is ready again before the error shows.
        cursor.restore();
        StatusBarPanels[0]->setText(QStringLiteral("GOTOWY"));
        showErrorBox(error);
        return;
    }
    // The rescan runs only after a fully successful run; if the rescan throws, the error leaves
    // this handler and the destructor gives the cursor back.
    DirectoryListBox1Change();
    cursor.restore();
    StatusBarPanels[0]->setText(QStringLiteral("GOTOWY"));
}

void Tform1::formatClick() {
    fps->setVisible(format->isChecked());
    fpsNapis->setVisible(format->isChecked());
    KoloryPlikow();
}

void Tform1::ScrollBox1MouseWheelDown() {
    QScrollBar* bar = ScrollBox1->verticalScrollBar();
    // Moves 3 pixels while below the maximum; QScrollBar clamps the new value, so from maximum − 1
    // it stops at the maximum.
    if (bar->value() < bar->maximum())
        bar->setValue(bar->value() + 3);
}

void Tform1::ScrollBox1MouseWheelUp() {
    QScrollBar* bar = ScrollBox1->verticalScrollBar();
    // At the top (0) nothing moves; nearer the top than 3 pixels, the clamp stops the bar at 0.
    if (bar->value() > 0)
        bar->setValue(bar->value() - 3);
}

} // namespace trelomat
