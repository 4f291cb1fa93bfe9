#pragma once

#include <QDialog>
#include <string>

class QLabel;

namespace trelomat {

class TDiffView;
class TGlyphButton;

// "Podgląd zmian": what a run would change in one file, as a unified diff, read-only. The main
// window creates it hidden and shows it modally from an entry's context menu.
class TPreviewWindow final : public QDialog {
    Q_OBJECT

public:
    explicit TPreviewWindow(QWidget* parent = nullptr);

    // Shows the diff for the file `name`; an empty diff says that the run changes no line.
    void showDiff(const QString& name, std::string diff);

    QLabel* Label1 = nullptr; // the file's name
    TDiffView* diffView = nullptr;
    TGlyphButton* GlyphButton1 = nullptr; // "OK"
};

} // namespace trelomat
