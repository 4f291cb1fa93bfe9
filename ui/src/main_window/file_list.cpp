// The main window's file list: the rescan, the ticks and the counters.

#include "event_hook.h"
#include "filelist/geometry.h"
#include "filelist/scan.h"
#include "filelist/texts.h"
#include "ui/application.h"
#include "ui/file_list_view.h"
#include "ui/glyph_button.h"
#include "ui/main_window.h"
#include "wait_cursor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <exception>
#include <initializer_list>
#include <stdexcept>

namespace trelomat {

namespace {

// Shown in the brak label when a scan finds nothing.
const char* const kNoFiles = "Brak plików z napisami w podanym katalogu.";
// Shown in the brak label while the directory walk is running.
const char* const kPleaseWait = "Proszę czekać...";
// One wheel notch, in eighths of a degree, moves the list three rows of 15 pixels.
constexpr int kWheelNotch = 120;
// Each notch moves the list by 45 pixels.
constexpr int kWheelStep = 3 * 15;

} // namespace

void Tform1::createFileListBehaviour() {
    fileListView = new TFileListView(pliki_, *ScrollBox1, ScrollBox1Content);
    // Every change to the list, ticks included, goes through listChanged.
    pliki_.addObserver([this](const ListChange& change) { listChanged(change); });
    // Raising brak keeps the empty-list message above the view.
    brak->raise();
    // The entries take the list box's place in the tab order.
    QWidget::setTabOrder(DriveComboBox1, fileListView);
    QWidget::setTabOrder(fileListView, kopia);

    connect(podfoldery, &QCheckBox::toggled, this, guarded([this](bool) { podfolderyClick(); }));
    connect(start, &TGlyphButton::clicked, this, [this] { GlyphButton3Click(); });
    connect(GlyphButton1, &TGlyphButton::clicked, this, [this] { GlyphButton1Click(); });
    connect(GlyphButton2, &TGlyphButton::clicked, this, [this] { GlyphButton2Click(); });
    connect(fileListView, &TFileListView::previewRequested, this,
            guarded([this](std::size_t row) { previewEntry(row); }));
    connect(fileListView, &TFileListView::restoreRequested, this,
            guarded([this](std::size_t row) { restoreEntry(row); }));
    connect(fileListView, &TFileListView::shiftRequested, this,
            guarded([this](std::size_t row) { shiftEntry(row); }));

    // Each wheel notch moves the list three rows, over the rows and over the scroll bar alike.
    for (QWidget* part : std::initializer_list<QWidget*>{fileListView, ScrollBox1->viewport(),
                                                         ScrollBox1->verticalScrollBar()}) {
        // Each hook is a child of the widget it filters and is destroyed with it.
        part->installEventFilter(new EventHook(part, [this](QObject*, QEvent* event) {
            if (event->type() != QEvent::Wheel)
                return false;
            // A fine-grained wheel sends parts of a notch: they add up to whole notches.
            wheelAngle_ += static_cast<QWheelEvent*>(event)->angleDelta().y();
            // wheelAngle_ carries the remainder between events. For example, two deltas of 60 add
            // up to 120 and give one step up, while a delta of -250 gives two steps down and
            // leaves -10.
            for (; wheelAngle_ <= -kWheelNotch; wheelAngle_ += kWheelNotch)
                ScrollBox1MouseWheelDown();
            for (; wheelAngle_ >= kWheelNotch; wheelAngle_ -= kWheelNotch)
                ScrollBox1MouseWheelUp();
            // Returning true stops the scroll area from also scrolling by its own amount.
            return true;
        }));
    }
}

// A tick-only change updates the counter and the run button only, since the entries and their
// layout have not changed.
void Tform1::listChanged(const ListChange& change) {
    KliknieciePliku();
    if (change.kind == ListChange::Kind::Ticks)
        return;
    okienkoPlikow();
    KoloryPlikow();
    updateTickButtons();
}

void Tform1::showPhase(const char* phase) {
    StatusBarPanels[0]->setText(QString::fromUtf8(phase));
    // An immediate repaint shows the phase before the blocking work that follows.
    repaint();
}

void Tform1::DirectoryListBox1Change() {
    showPhase("KASOWANIE LISTY");
    WaitCursor cursor;
    pliki_.clear();
    StatusBarPanels[0]->setText(QStringLiteral("WYSZUKIWANIE"));
    brak->setText(QString::fromUtf8(kPleaseWait));
    brak->show();
    repaint();
    // Whatever stops the walk, the list keeps the entries found so far and the window is
    // ready again before the error is reported.
    std::vector<plik> found;
    // The error is held so that the view and status are restored first. It is rethrown at the end
    // for the caller to report.
    std::exception_ptr failure;
    try {
        // Only the first unreachable path is named, followed by a count. For example, three
        // unreachable paths give "first: ... (and 2 more)".
        const auto unreachable = drzewo(shownDirectory_.native(), podfoldery->isChecked(), found);
        if (!unreachable.empty())
            throw std::runtime_error(
                unreachable.front() + ": " + kPathTooLong +
                (unreachable.size() > 1
                     ? " (and " + std::to_string(unreachable.size() - 1) + " more)"
                     : std::string()));
    } catch (...) {
        failure = std::current_exception();
    }
    brak->hide();
    showPhase("WYPEŁNIANIE LISTY");
    brak->setText(QString::fromUtf8(kNoFiles));
    // replace notifies the observers, which run listChanged to redraw the list and the counters.
    pliki_.replace(std::move(found));
    cursor.restore();
    StatusBarPanels[0]->setText(QStringLiteral("GOTOWY"));
    if (failure)
        std::rethrow_exception(failure);
}

void Tform1::podfolderyClick() {
    DirectoryListBox1Change();
}

// Returns whether the list took the path.
bool Tform1::DodajPlikZNapisami(const std::filesystem::path& path, unsigned attributes) {
    return pliki_.add(path.native(), attributes);
}

void Tform1::KliknieciePliku() {
    // With no entries, the run button is disabled, the no-files message shows, and the counter
    // reads 0/0.
    if (pliki_.empty()) {
        start->setButtonEnabled(false);
        brak->show();
        StatusBarPanels[1]->setText(QStringLiteral("  Zaznaczono : 0/0"));
        return;
    }
    brak->hide();
    // Running needs at least one ticked entry.
    start->setButtonEnabled(pliki_.tickedCount() > 0);
    StatusBarPanels[1]->setText(
        QString::fromStdString(tickedText(pliki_.tickedCount(), pliki_.size())));
}

void Tform1::okienkoPlikow() {
    // The width of the entries' check boxes comes from the entry count and the visible height of
    // the scroll box.
    fileListView->setFieldWidth(checkBoxWidth(pliki_.size(), ScrollBox1->height()));
}

void Tform1::KoloryPlikow() {
    // Unknown frame rates matter only when converting. Without conversion they are not marked red
    // and the count shows 0.
    const bool conversion = options_.format;
    fileListView->setUnknownRatesRed(conversion);
    StatusBarPanels[2]->setText(QString::fromStdString(
        unknownRatesText(conversion ? pliki_.unknownRateCount() : 0, pliki_.size())));
    // The last status panel grows with its text, as the last panel of a status bar fills it.
    QLabel* last = StatusBarPanels[2];
    // The panel is resized to its size hint's width and keeps its height.
    last->resize(last->sizeHint().width(), last->height());
}

void Tform1::GlyphButton1Click() {
    pliki_.untickAll();
}

void Tform1::GlyphButton2Click() {
    pliki_.tickAll();
}

void Tform1::updateTickButtons() {
    // The tick-all and untick-all buttons appear only when there are at least two entries.
    const bool show = pliki_.size() >= 2;
    GlyphButton1->setVisible(show);
    GlyphButton2->setVisible(show);
}

bool Tform1::tickButtonsShown() const {
    // isHidden reports the state set by updateTickButtons even while the window itself is not
    // visible.
    return !GlyphButton2->isHidden();
}

void Tform1::formatClick() {
    // The fps choice and its label show only while conversion is ticked, and the colours are
    // redone because they depend on it too.
    fps->setVisible(format->isChecked());
    fpsNapis->setVisible(format->isChecked());
    KoloryPlikow();
}

void Tform1::ScrollBox1MouseWheelDown() {
    QScrollBar* bar = ScrollBox1->verticalScrollBar();
    // The step is clamped to the scroll bar's range.
    bar->setValue(std::min(bar->maximum(), bar->value() + kWheelStep));
}

void Tform1::ScrollBox1MouseWheelUp() {
    QScrollBar* bar = ScrollBox1->verticalScrollBar();
    bar->setValue(std::max(bar->minimum(), bar->value() - kWheelStep));
}

} // namespace trelomat
