#include "event_hook.h"
#include "filelist/entry.h"
#include "filelist/scan.h"
#include "ui/GlyphButton.h"
#include "ui/Unit1.h"
#include "ui/upuszczenie.h"

#include <QApplication>
#include <QCheckBox>
#include <QDropEvent>
#include <QMimeData>
#include <QScreen>
#include <QScrollArea>
#include <system_error>

namespace trelomat {

namespace {

// The layout was made for a window frame that adds this much to the client area.
constexpr int kFrameWidth = 14;
constexpr int kFrameHeight = 24;
constexpr int kOuterWidth = 510;
constexpr int kSmallestOuterHeight = 450;
// On a screen this low or lower the window takes the screen's height less 40, at the top.
constexpr int kSmallScreenHeight = 620;
constexpr int kSmallScreenMargin = 40;

const QString kUriList = QStringLiteral("text/uri-list");

} // namespace

void Tform1::FormCreate() {
    std::error_code error;
    std::filesystem::current_path(katalogDomowy(), error);
    pokazKatalog(std::filesystem::current_path(error));

    // The outer width is fixed; the height runs from the smallest up to the screen's.
    const QRect ekran = screen()->geometry();
    setMinimumSize(kOuterWidth - kFrameWidth, kSmallestOuterHeight - kFrameHeight);
    setMaximumSize(kOuterWidth - kFrameWidth, ekran.height() - kFrameHeight);

    int top = (ekran.height() - (height() + kFrameHeight)) / 2;
    const int left = (ekran.width() - kOuterWidth) / 2;
    if (ekran.height() <= kSmallScreenHeight) {
        resize(width(), ekran.height() - kSmallScreenMargin - kFrameHeight);
        top = 0;
    }
    move(left, top);

    wczytajUstawieniaOkna();

    if (parametr) {
        // A file shows its directory; a path that names nothing shows the nearest directory.
        const bool katalog = std::filesystem::is_directory(*parametr, error);
        if (katalog)
            std::filesystem::current_path(*parametr, error);
        pokazKatalog(katalog ? *parametr : parametr->parent_path());
    }

    qApp->installEventFilter(new EventHook(this, [this](QObject* receiver, QEvent* event) {
        ObslugaKomunikatow(receiver, event);
        return false;
    }));

    // The list takes files dragged from the desktop.
    QWidget* cel = ScrollBox1->viewport();
    cel->installEventFilter(new EventHook(this, [](QObject*, QEvent* event) {
        const auto type = event->type();
        if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
            return false;
        auto* drop = static_cast<QDropEvent*>(event);
        if (drop->mimeData()->hasFormat(kUriList))
            drop->acceptProposedAction();
        return true;
    }));
    cel->setAcceptDrops(true);

    DirectoryListBox1Change();

    // The file named on the command line is ticked, even when the user could not tick it; the
    // name must match exactly, letter case included.
    if (parametr)
        for (std::size_t i = 0; i < pliki().size(); ++i)
            if (pliki()[i].sciezka() == parametr->string())
                zaznaczPlik(i);
}

void Tform1::FormResize() {
    const int h = height();
    for (TGlyphButton* przycisk : {start, GlyphButton1, GlyphButton2})
        przycisk->move(przycisk->x(), h - 59);
    kopia->move(kopia->x(), h - 56);
    ScrollBox1->resize(ScrollBox1->width(), h - 379);
    okienkoPlikow();
}

void Tform1::ObslugaKomunikatow(QObject* receiver, QEvent* event) {
    if (event->type() == QEvent::Drop && receiver == ScrollBox1->viewport())
        UpuszczeniePliku(*static_cast<QDropEvent*>(event)->mimeData());
}

void Tform1::UpuszczeniePliku(const QMimeData& dane) {
    const auto sciezka = pierwszyPlikUpuszczenia(dane.data(kUriList).toStdString());
    if (!sciezka || !rozszerzenieTxt(*sciezka))
        return;
    // A file is never listed twice.
    for (const plik& wpis : pliki())
        if (wpis.sciezka() == *sciezka)
            return;
    // Detection opens regular files only, so a pipe named like a text file is never opened.
    DodajPlikZNapisami(*sciezka, atrybutyPliku(*sciezka));
    KliknieciePliku();
    okienkoPlikow();
    KoloryPlikow();
    ustawPrzyciskiZaznaczania();
}

} // namespace trelomat
