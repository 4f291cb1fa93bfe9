// The run button's work: the options read from the window, the jobs from the ticked entries.

#include "core/conversion_run.h"
#include "format_choice.h"
#include "ui/application.h"
#include "ui/main_window.h"
#include "wait_cursor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <exception>

namespace trelomat {

Tform1::Options Tform1::readOptions() const {
    return {
        .korekty = {.kolory = kolory->isChecked(),
                    .kroj = kroj->isChecked(),
                    .slesz = slesz->isChecked(),
                    .zamiana = zamiana->isChecked(),
                    .interpunkcja = interpunkcja->isChecked()},
        .format = format->isChecked(),
        .typ = typ->currentIndex(),
        .fps = fps->currentIndex(),
        .kopia = kopia->isChecked(),
    };
}

RunOptions Tform1::runOptions(const Options& options) {
    return {
        .korekty = options.korekty,
        .format = targetFormat(options.format, options.typ),
        .fps = fpsAt(options.fps),
        .kopia = options.kopia,
    };
}

void Tform1::GlyphButton3Click() {
    WaitCursor cursor;
    showPhase("KONWERSJA");
    const RunOptions opcje = runOptions(readOptions());
    std::vector<RunJob> jobs;
    for (const plik& entry : pliki_) {
        if (entry.zaznaczony)
            jobs.push_back({entry.sciezka(), entry.znacznik, entry.fpsFilmu});
    }
    try {
        runConversion(jobs, opcje);
    } catch (const std::exception& error) {
        // The list stays as it is; the window is ready again before the error shows.
        cursor.restore();
        StatusBarPanels[0]->setText(QStringLiteral("GOTOWY"));
        showErrorBox(error);
        return;
    }
    DirectoryListBox1Change();
    cursor.restore();
    StatusBarPanels[0]->setText(QStringLiteral("GOTOWY"));
}

} // namespace trelomat
