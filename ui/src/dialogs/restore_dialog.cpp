// "Przywróć kopię": the confirmation and the main window's handler that puts an entry's backup
// back.

#include "ui/restore_dialog.h"

#include "core/restore.h"
#include "dialogs/dialog_layout.h"
#include "filelist/display_name.h"
#include "ui/application.h"
#include "ui/glyph_button.h"
#include "ui/layout_font.h"
#include "ui/main_window.h"
#include "wait_cursor.h"

#include <QFile>
#include <QLabel>

namespace trelomat {

TRestoreDialog::TRestoreDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("restoreDialog"));
    setUpDialog(*this, "Przywróć kopię", {281, 98});

    Label1 = dialogLabel(this, "", {0, 16}, layoutFont(QStringLiteral("MS Sans Serif"), 13));
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(8, 16, 265, 16);
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Plain text, so markup characters in a file name are shown literally.
    Label1->setTextFormat(Qt::PlainText);

    GlyphButton1 = dialogButton(this, "GlyphButton1", "tak71", {56, 56});
    connect(GlyphButton1, &TGlyphButton::clicked, this, &QDialog::accept);

    GlyphButton2 = dialogButton(this, "GlyphButton2", "nie71", {154, 56});
    connect(GlyphButton2, &TGlyphButton::clicked, this, &QDialog::reject);
}

void TRestoreDialog::askFor(const QString& name) {
    Label1->setText(QString::fromUtf8("Przywrócić kopię pliku %1?").arg(name));
}

void Tform1::restoreEntry(std::size_t index) {
    // The path is copied before exec starts a nested event loop, so the restore acts on the entry
    // as it was when the user was asked.
    const std::string path = pliki_.at(index).sciezka();
    // The stored name is in the file system's byte encoding, and decodeName turns it into the
    // QString shown in the question.
    restoreDialog->askFor(QFile::decodeName(QByteArray::fromStdString(pliki_.at(index).nazwa)));
    placeDialog(*restoreDialog);
    if (restoreDialog->exec() != QDialog::Accepted)
        return;
    // The wait cursor lasts only for the restore itself and is gone before any error box appears.
    try {
        WaitCursor cursor;
        restoreBackup(path);
    } catch (const std::exception& error) {
        showErrorBox(error, displayName(path));
    }
    // The rescan runs after a success and after a failure alike, so the list shows what is on disk
    // either way.
    DirectoryListBox1Change();
}

} // namespace trelomat
