#pragma once

#include "core/retiming.h"

#include <QDialog>
#include <optional>

class QLabel;
class QLineEdit;

namespace trelomat {

class TGlyphButton;

// What "Przesuń napisy…" asks a file's times to go through: a shift, a retime, or both.
struct EntryTimeChange {
    std::optional<TimeShift> shift;
    std::optional<Retime> retime;
};

// "Przesuń napisy": the shift in seconds and the two rates of a retime of one entry, "," or "."
// as the decimal mark. The main window creates it hidden and shows it modally from an entry's
// context menu. "OK" accepts only what reads as a shift or a retime, and says what does not in
// the error box; "Anuluj" and the close box reject.
class TShiftDialog final : public QDialog {
    Q_OBJECT

public:
    explicit TShiftDialog(QWidget* parent = nullptr);

    // The fields read as a change. Throws std::invalid_argument with the message the user sees
    // when a field holds no number, only one rate is given, or nothing at all.
    EntryTimeChange change() const;

    void GlyphButton1Click();

    QLineEdit* przesuniecie = nullptr;    // "Przesunięcie (s):"
    QLineEdit* zFps = nullptr;            // "Z fps:"
    QLineEdit* naFps = nullptr;           // "Na fps:"
    TGlyphButton* GlyphButton1 = nullptr; // "OK"
    TGlyphButton* GlyphButton2 = nullptr; // "Anuluj"
};

} // namespace trelomat
