/*
 * A modal dialog with two check boxes for checking for updates at start and for saving subtitles
 * in UTF-8. FormShow fills both boxes from the default settings store. The OK button writes both
 * values back to the store and closes the dialog only if the write succeeds.
 */
#include "ui/options_dialog.h"

#include "dialogs/dialog_layout.h"
#include "settings/update_option.h"
#include "settings/utf8_option.h"
#include "ui/application.h"
#include "ui/glyph_button.h"
#include "ui/layout_font.h"

#include <QApplication>
#include <QCheckBox>

namespace trelomat {

TOptionsDialog::TOptionsDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("optionsDialog"));
    setUpDialog(*this, "Opcje dodatkowe", {241, 122});

    sprawdzaj = new QCheckBox(QString::fromUtf8("Sprawdzaj aktualizacje przy starcie"), this);
    sprawdzaj->setObjectName(QStringLiteral("sprawdzaj"));
    sprawdzaj->setFont(layoutFont(QStringLiteral("MS Sans Serif"), 11));
    sprawdzaj->setGeometry(16, 20, 209, 17);
    // FormShow overwrites this tick with the stored value, or with false when reading the store
    // throws.
    sprawdzaj->setChecked(true);
    whiteCaption(*sprawdzaj);

    utf8 = new QCheckBox(QString::fromUtf8("Zapisuj napisy w UTF-8"), this);
    utf8->setObjectName(QStringLiteral("utf8"));
    utf8->setFont(layoutFont(QStringLiteral("MS Sans Serif"), 11));
    utf8->setGeometry(16, 44, 209, 17);
    whiteCaption(*utf8);

    GlyphButton1 = dialogButton(this, "GlyphButton1", "ok71", {85, 80});
    connect(GlyphButton1, &TGlyphButton::clicked, this, &TOptionsDialog::GlyphButton1Click);
}

void TOptionsDialog::FormShow() {
    // If the read throws, runHandler never assigns enabled, so the box comes up unticked.
    bool enabled = false;
    runHandler(
        [&enabled] { enabled = updateCheckEnabled(SettingsStore(SettingsStore::defaultFile())); });
    sprawdzaj->setChecked(enabled);
    bool inUtf8 = false;
    runHandler([&inUtf8] { inUtf8 = utf8Enabled(SettingsStore(SettingsStore::defaultFile())); });
    utf8->setChecked(inUtf8);
}

void TOptionsDialog::GlyphButton1Click() {
    const bool enabled = sprawdzaj->isChecked();
    const bool inUtf8 = utf8->isChecked();
    // Both values go through one store object. The dialog closes only when runHandler reports that
    // neither write threw, so a failed save leaves it open with the user's choices intact.
    if (runHandler([enabled, inUtf8] {
            SettingsStore store(SettingsStore::defaultFile());
            storeUpdateCheckEnabled(store, enabled);
            storeUtf8Enabled(store, inUtf8);
        }))
        accept();
}

} // namespace trelomat
