// The preview of an entry's changes: the window that shows them and the main window's handler
// that computes them under the options currently set.

#include "ui/preview_window.h"

#include "core/preview.h"
#include "dialogs/dialog_layout.h"
#include "filelist/display_name.h"
#include "ui/application.h"
#include "ui/diff_view.h"
#include "ui/glyph_button.h"
#include "ui/layout_font.h"
#include "ui/main_window.h"
#include "ui/modal_run.h"
#include "wait_cursor.h"

namespace trelomat {

TPreviewWindow::TPreviewWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("previewWindow"));
    setUpDialog(*this, "Podgląd zmian", {560, 424});

    Label1 = dialogLabel(this, "", {8, 8}, layoutFont(QStringLiteral("MS Sans Serif"), 13, true));
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(8, 8, 544, 16);
    // Plain text, so a file name that contains markup characters is shown exactly as written.
    Label1->setTextFormat(Qt::PlainText);

    diffView = new TDiffView(this);
    diffView->setObjectName(QStringLiteral("diffView"));
    diffView->setGeometry(8, 32, 544, 344);

    GlyphButton1 = dialogButton(this, "GlyphButton1", "ok71", {244, 388});
    connect(GlyphButton1, &TGlyphButton::clicked, this, &QDialog::accept);
}

void TPreviewWindow::showDiff(const QString& name, std::string diff) {
    // An empty diff means the preview found nothing to change. The label then adds ": bez zmian"
    // to the name, so the user does not face a blank view with no explanation.
    Label1->setText(diff.empty() ? name + QString::fromUtf8(": bez zmian") : name);
    diffView->setDiff(std::move(diff));
    diffView->setFocus();
}

void Tform1::previewEntry(std::size_t index) {
    const plik& entry = pliki_.at(index);
    FilePreview preview;
    // If previewFile throws, runHandler returns false and the window is never shown; the wait
    // cursor ends when the lambda returns.
    const bool computed = runHandler([&] {
        WaitCursor cursor;
        // The preview uses the entry's own fps and the options currently set in the main window,
        // so it matches what a run would do now.
        preview = previewFile({entry.sciezka(), entry.film.fps}, runOptions());
    });
    if (!computed)
        return;
    // The name as the list shows it.
    previewWindow->showDiff(QString::fromStdString(displayName(entry.nazwa)),
                            std::move(preview.diff));
    // The dialog is placed before runModal so it opens where placeDialog puts it.
    placeDialog(*previewWindow);
    runModal(*previewWindow);
}

} // namespace trelomat
