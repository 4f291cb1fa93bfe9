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

    QLabel* Image1;
    QFrame* Panel1;
    QLabel* Panel2;
    QLabel* Panel4;
    QLabel* Panel3;
    // Stand-ins for the directory tree list and the drive selector.
    QListWidget* DirectoryListBox1;
    QComboBox* DriveComboBox1;
    QGroupBox* GroupBox1;
    QCheckBox* kolory;
    QCheckBox* kroj;
    QCheckBox* zamiana;
    QCheckBox* slesz;
    QCheckBox* interpunkcja;
    QCheckBox* format;
    QComboBox* typ;
    QLabel* fpsNapis;
    QComboBox* fps;
    QLabel* Label1;
    QCheckBox* podfoldery;
    QScrollArea* ScrollBox1;
    // The widget inside ScrollBox1 that holds the file entries and `brak`.
    QWidget* ScrollBox1Content;
    QLabel* brak;
    TGlyphButton* start;
    QCheckBox* kopia;
    TGlyphButton* GlyphButton1;
    TGlyphButton* GlyphButton2;
    QStatusBar* StatusBar1;
    // The status bar's three panels, left to right.
    std::array<QLabel*, 3> StatusBarPanels;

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
