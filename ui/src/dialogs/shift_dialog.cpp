// "Przesuń napisy": the dialog and the main window's handler that moves or stretches the times
// of one entry's file.

#include "ui/shift_dialog.h"

#include "core/conversion_run.h"
#include "dialogs/dialog_layout.h"
#include "filelist/display_name.h"
#include "ui/application.h"
#include "ui/glyph_button.h"
#include "ui/layout_font.h"
#include "ui/main_window.h"
#include "wait_cursor.h"

#include <QLabel>
#include <QLineEdit>
#include <stdexcept>

namespace trelomat {

namespace {

// A field's text with "," read as the decimal mark, as the command line writes it.
std::string withDecimalPoint(const QLineEdit& field) {
    // Trimming makes a field holding only spaces count as empty. For example, " -0,5 " becomes
    // "-0.5".
    std::string text = field.text().trimmed().toStdString();
    for (char& c : text)
        if (c == ',')
            c = '.';
    return text;
}

// Each number field gets the same font and a fixed rectangle. The dialog owns it as its parent.
QLineEdit* numberField(QWidget* dialog, const char* name, QRect place) {
    auto* field = new QLineEdit(dialog);
    field->setObjectName(QString::fromUtf8(name));
    field->setFont(layoutFont(QStringLiteral("MS Sans Serif"), 11));
    field->setGeometry(place);
    return field;
}

} // namespace

TShiftDialog::TShiftDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("shiftDialog"));
    setUpDialog(*this, "Przesuń napisy", {241, 146});
    const QFont font = layoutFont(QStringLiteral("MS Sans Serif"), 11);

    dialogLabel(this, "Przesunięcie (s):", {16, 19}, font);
    przesuniecie = numberField(this, "przesuniecie", {128, 16, 97, 21});
    dialogLabel(this, "Z fps:", {16, 47}, font);
    zFps = numberField(this, "zFps", {128, 44, 97, 21});
    dialogLabel(this, "Na fps:", {16, 75}, font);
    naFps = numberField(this, "naFps", {128, 72, 97, 21});

    GlyphButton1 = dialogButton(this, "GlyphButton1", "ok71", {36, 108});
    connect(GlyphButton1, &TGlyphButton::clicked, this, &TShiftDialog::GlyphButton1Click);

    GlyphButton2 = dialogButton(this, "GlyphButton2", "anuluj71", {134, 108});
    connect(GlyphButton2, &TGlyphButton::clicked, this, &QDialog::reject);
}

EntryTimeChange TShiftDialog::change() const {
    EntryTimeChange change;
    // A blank shift field means no shift. Text that parseShift rejects throws, with an example of
    // the accepted forms.
    if (const std::string shift = withDecimalPoint(*przesuniecie); !shift.empty()) {
        change.shift = parseShift(shift);
        if (!change.shift)
            throw std::invalid_argument("Przesunięcie to liczba sekund, np. 2, -0,5 albo 1,25");
    }
    const std::string from = withDecimalPoint(*zFps);
    const std::string to = withDecimalPoint(*naFps);
    // Filling either rate field turns on retiming, and then both fields must parse. Otherwise the
    // 1 to 1000 error is thrown.
    if (!from.empty() || !to.empty()) {
        const auto fromRate = parseRetimeRate(from);
        const auto toRate = parseRetimeRate(to);
        if (!fromRate || !toRate)
            throw std::invalid_argument("Liczby klatek na sekundę muszą być od 1 do 1000");
        change.retime = Retime{*fromRate, *toRate};
    }
    // With both the shift and the rates left blank there is nothing to do, so that is an error
    // too.
    if (!change.shift && !change.retime)
        throw std::invalid_argument("Podaj przesunięcie albo obie liczby klatek na sekundę");
    return change;
}

void TShiftDialog::GlyphButton1Click() {
    // The change is built only to validate the fields and is then discarded. An invalid entry
    // throws, runHandler shows the message, and the dialog stays open for correction.
    if (runHandler([this] { change(); }))
        accept();
}

void Tform1::shiftEntry(std::size_t index) {
    const plik& entry = pliki_.at(index);
    // The job is built before exec, from the entry as it was when the dialog was opened.
    const RunJob job{entry.sciezka(), entry.film.fps};
    placeDialog(*shiftDialog);
    if (shiftDialog->exec() != QDialog::Accepted)
        return;
    // The fields passed validation on OK, so building the change again here gives the same result.
    const EntryTimeChange change = shiftDialog->change();
    // Only the times change: no correction, no conversion.
    RunOptions options{
        .corrections = {.kolory = false,
                        .kroj = false,
                        .slesz = false,
                        .zamiana = false,
                        .interpunkcja = false},
        .format = std::nullopt,
        .fps = runOptions().fps,
        .backup = options_.kopia,
    };
    options.shift = change.shift;
    options.retime = change.retime;
    try {
        WaitCursor cursor;
        runConversion({job}, options);
    } catch (const IoError& error) {
        showErrorBox(error, displayName(job.sciezka));
    } catch (const std::exception& error) {
        showErrorBox(error);
    }
    // The list is rescanned after a success and after a failure alike, so it reflects the file as
    // it is now.
    DirectoryListBox1Change();
}

} // namespace trelomat
