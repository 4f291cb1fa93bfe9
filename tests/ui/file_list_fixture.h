/*
 * Gives the main-window tests a shared fixture. FileList opens the window before each test and
 * offers helpers to show a folder of the temporary tree, read the listed names and status panels,
 * click an entry's field and count its pixels. PhaseRecorder watches paints of the first status
 * panel to capture what the window showed during a run.
 */
#pragma once

// The main window over a temporary directory tree, shared by the file-list, folder-choice and
// run tests.

#include "shown_window.h"
#include "support/temp_dir.h"
#include "ui/file_list_view.h"
#include "ui/main_window.h"

#include <QCheckBox>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace trelomat::ui_test {

namespace fs = std::filesystem;

// The same two MicroDVD lines by frame, ending in CRLF, serve as the input of most run tests.
inline constexpr const char* kMdvd = "{10}{20}Ala ma kota\r\n{30}{40}Drugi wiersz\r\n";
inline constexpr const char* kMpl2 = "[10][20]Ala ma kota\r\n";

// What the window showed each time the first status panel was painted during a rescan.
struct Phase {
    QString word;
    bool waiting; // `brak` visible with "Proszę czekać..."
    bool hourglass;
};

class PhaseRecorder final : public QObject {
public:
    PhaseRecorder(Tform1& form) : form_(form) { form.StatusBarPanels[0]->installEventFilter(this); }
    // Removing the filter on destruction keeps later paints from reaching a recorder that is gone.
    ~PhaseRecorder() override { form_.StatusBarPanels[0]->removeEventFilter(this); }
    // Samples the panel's text, the waiting label and the cursor at each paint, and returns false
    // so the paint still happens.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            const QCursor* cursor = QGuiApplication::overrideCursor();
            phases.push_back({form_.StatusBarPanels[0]->text(),
                              form_.brak->isVisible() &&
                                  form_.brak->text() == QStringLiteral("Proszę czekać..."),
                              cursor && cursor->shape() == Qt::WaitCursor});
        }
        return false;
    }
    std::vector<QString> words() const {
        std::vector<QString> result;
        for (const Phase& phase : phases)
            result.push_back(phase.word);
        return result;
    }
    std::vector<Phase> phases;

private:
    Tform1& form_;
};

class FileList : public testing::Test {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(showMainWindow(form)); }

    // Shows the temporary tree's directory `sub`, with or without its subdirectories.
    void showTree(const fs::path& sub = {}, bool subfolders = false) {
        // podfoldery is set before the rescan so that DirectoryListBox1Change lists with or
        // without subfolders as asked.
        ASSERT_TRUE(form->showDirectory(dir.path() / sub));
        form->podfoldery->setChecked(subfolders);
        form->DirectoryListBox1Change();
    }

    std::vector<std::string> names() const {
        std::vector<std::string> result;
        for (const plik& entry : form->pliki())
            result.push_back(entry.nazwa);
        return result;
    }

    QString panel(int index) const { return form->StatusBarPanels[index]->text(); }

    void click(std::size_t row) {
        QTest::mouseClick(form->fileListView, Qt::LeftButton, {},
                          form->fileListView->fieldRect(row).center());
    }

    // Pixels of exactly this colour in an entry's check box.
    int pixelsOf(std::size_t row, QColor colour) const {
        const QImage image = form->fileListView->grab().toImage();
        const QRect field = form->fileListView->fieldRect(row);
        int count = 0;
        // fieldRect's bottom and right are inclusive, so these loops cover exactly the field.
        for (int y = field.top(); y <= field.bottom(); ++y) {
            for (int x = field.left(); x <= field.right(); ++x)
                count += image.pixelColor(x, y) == colour;
        }
        return count;
    }

    testing_support::TempDir dir;
    // Declared after dir, so the window is destroyed before the temporary tree is removed.
    std::unique_ptr<Tform1> form;
};

} // namespace trelomat::ui_test
