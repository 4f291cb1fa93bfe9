#pragma once

#include <QWidget>
#include <array>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QListWidget;
class QScrollArea;
class QStatusBar;

namespace trelomat {

class TGlyphButton;

// The main window: its controls in their design state, placed in client pixels. The controls
// keep their layout names so the handlers can reach them the way the layout names them.
class Tform1 final : public QWidget {
    Q_OBJECT

public:
    explicit Tform1(QWidget* parent = nullptr);

    // The creation handler; the program start runs it once, before the window is shown.
    void FormCreate();

    QLabel* Image1 = nullptr;
    QFrame* Panel1 = nullptr;
    QLabel* Panel2 = nullptr;
    QLabel* Panel4 = nullptr;
    QLabel* Panel3 = nullptr;
    // Stand-ins for the directory tree list and the drive selector.
    QListWidget* DirectoryListBox1 = nullptr;
    QComboBox* DriveComboBox1 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QCheckBox* kolory = nullptr;
    QCheckBox* kroj = nullptr;
    QCheckBox* zamiana = nullptr;
    QCheckBox* slesz = nullptr;
    QCheckBox* interpunkcja = nullptr;
    QCheckBox* format = nullptr;
    QComboBox* typ = nullptr;
    QLabel* fpsNapis = nullptr;
    QComboBox* fps = nullptr;
    QLabel* Label1 = nullptr;
    QCheckBox* podfoldery = nullptr;
    QScrollArea* ScrollBox1 = nullptr;
    // The widget inside ScrollBox1 that holds the file entries and `brak`.
    QWidget* ScrollBox1Content = nullptr;
    QLabel* brak = nullptr;
    TGlyphButton* start = nullptr;
    QCheckBox* kopia = nullptr;
    TGlyphButton* GlyphButton1 = nullptr;
    TGlyphButton* GlyphButton2 = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    // The status bar's three panels, left to right.
    std::array<QLabel*, 3> StatusBarPanels{};

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createBanner();
    void createMenu();
    void createFolderControls();
    void createCorrectionBox();
    void createFormatControls();
    void createFileList();
    void createButtons();
    void createStatusBar();
    void nameControls();
    void setTabOrder();
};

} // namespace trelomat
