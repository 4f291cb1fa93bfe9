#pragma once

#include <QWidget>
#include <array>
#include <filesystem>
#include <optional>
#include <string>

class QCheckBox;
class QKeyEvent;
class QMimeData;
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

    // ---- Settings, start-up and the window's own behaviour (Unit1_settings.cpp,
    // Unit1_startup.cpp, Unit1_menu.cpp) ----
public:
    // The command-line argument: an absolute path of a directory or a file, shown by FormCreate.
    std::optional<std::filesystem::path> parametr;

    // Stores the options, the client size, the frame's position and the shown directory.
    // Throws SettingsError when the settings file cannot be written.
    void ZapiszUstawienia();
    // Lays the lower controls out for the client height, then the file list's entries.
    void FormResize();
    // Ctrl+S (without Shift or Alt) saves and confirms; the window sees every key first.
    void FormKeyDown(const QKeyEvent& event);
    // The banner: a link to the web site, and in its top-left corner the hidden menu.
    void Image1MouseMove(QPoint position);
    void Image1MouseDown(QPoint position);
    void Panel2MouseMove();
    void Panel3MouseMove();
    void Panel4MouseMove();
    void Panel2Click(); // save the settings and confirm
    void Panel3Click(); // About
    // The application-wide hook, installed by FormCreate: hands file drops on the list to
    // UpuszczeniePliku and lets every event go on as usual.
    void ObslugaKomunikatow(QObject* receiver, QEvent* event);
    // Takes the first file of a drop when its name ends in ".txt" in any letter case.
    void UpuszczeniePliku(const QMimeData& dane);

private:
    void createWindowBehaviour();
    void wczytajUstawieniaOkna();
    void podswietlMenu(QLabel* wskazany);
    void umiescDialog(QWidget& dialog) const;

    // ---- Provided by the file-list work; stand-ins in Unit1_list_stubs.cpp until it lands ----
public:
    void DirectoryListBox1Change();
    void okienkoPlikow();
    // Shows a directory in the drive box and the directory list.
    void pokazKatalog(const std::filesystem::path& katalog);
    // The directory the directory list shows.
    std::filesystem::path katalog() const;
    void DodajPlikZNapisami(const std::string& sciezka, unsigned atrybuty);
    void KliknieciePliku();
    void KoloryPlikow();
    void formatClick();

private:
    void createFileListBehaviour();
    std::filesystem::path pokazanyKatalog_;
};

} // namespace trelomat
