#pragma once

#include "core/conversion_run.h"
#include "filelist/file_list_model.h"
#include "settings/window_settings.h"
#include "ui/volumes.h"

#include <QWidget>
#include <array>
#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QKeyEvent;
class QMimeData;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QScrollArea;
class QStatusBar;

namespace trelomat {

class TFileListView;
class TForm2;
class TForm5;
class TGlyphButton;
class TOptionsDialog;
class TPreviewWindow;
class TRestoreDialog;
class TShiftDialog;

// The main window: its controls in their design state, placed in client pixels. The controls
// keep their layout names so the handlers can reach them the way the layout names them. The
// class is defined over several files, one per job, named in the section comments below; the
// controls and their layout are in main_window.cpp.
class Tform1 final : public QWidget {
    Q_OBJECT

public:
    explicit Tform1(QWidget* parent = nullptr);
    ~Tform1() override;

    // The creation handler (start_up.cpp); the program start runs it once, before the window
    // is shown.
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

    // ---- The volume selector and the directory list (folder_choice.cpp) ----
public:
    // The volume selector's change notification: shows the directory last shown on the chosen
    // volume in this run, else its root; choosing the volume already shown does nothing.
    void DriveComboBox1Change();
    // Shows `directory` (resolved to its real path) in the directory list and its volume in
    // the volume selector; sends the change notification only when the shown directory
    // changed. False, with nothing changed, when it is not a reachable directory.
    bool showDirectory(const std::filesystem::path& directory);
    // The directory shown in the directory list.
    const std::filesystem::path& shownDirectory() const { return shownDirectory_; }

private:
    void createFolderChoiceBehaviour();
    void refreshVolumes();
    void fillDirectoryList();
    void openDirectory(QListWidgetItem* item);

    std::filesystem::path shownDirectory_;
    std::vector<Volume> volumes_;
    // The directory last shown on each volume in this run, by mount point.
    std::map<std::string, std::string> lastDirectories_;

    // ---- The file list: rescan, ticks and counters (file_list.cpp) ----
public:
    // The directory list's change notification: throws the file list away and builds it again
    // from the shown directory, subdirectories included while `podfoldery` is ticked.
    void DirectoryListBox1Change();
    void podfolderyClick();
    // Adds an entry for the file `path` with the attribute bits `attributes` (filelist/scan.h,
    // fileAttributes) when it is a subtitle file; returns whether it did. The list shows it, and
    // the counters and the tick buttons follow, at once.
    bool DodajPlikZNapisami(const std::filesystem::path& path, unsigned attributes);
    // Recounts the ticked entries: status panel 2, `start`, `brak` for an empty list.
    void KliknieciePliku();
    // The check boxes' width for the number of entries and the list box's height.
    void okienkoPlikow();
    // Red text for entries with an unknown movie rate while the timing conversion is on (the
    // option `format`); status panel 3.
    void KoloryPlikow();
    void GlyphButton1Click(); // untick every entry
    void GlyphButton2Click(); // tick every enabled entry
    void formatClick();
    void ScrollBox1MouseWheelDown();
    void ScrollBox1MouseWheelUp();

    // The file list. The window and its list view follow each change of it, whoever makes it.
    FileListModel& pliki() { return pliki_; }
    const FileListModel& pliki() const { return pliki_; }
    // The tick-all and untick-all buttons show while the list holds two or more entries.
    void updateTickButtons();
    bool tickButtonsShown() const;

    // The drawn rows of the file list, inside ScrollBox1Content.
    TFileListView* fileListView = nullptr;

private:
    void createFileListBehaviour();
    // The counters, the colours and the tick buttons follow the list.
    void listChanged(const ListChange& change);
    // The phase word in the first status panel, painted at once.
    void showPhase(const char* phase);

    FileListModel pliki_;
    int wheelAngle_ = 0; // the wheel's turn not yet taken as whole notches

    // ---- The options (window_settings.cpp) and the run (conversion.cpp) ----
public:
    // What the option controls hold: the controls start from it and each change of one is
    // written into it at once.
    const WindowOptions& options() const { return options_; }
    // What a run makes of the options.
    RunOptions runOptions() const;

    // The conversion run over the ticked entries, then a rescan. A failure ends the run and is
    // shown in the error box with the file's name; the list is not rebuilt, but the entries
    // whose files were rewritten are unticked, so that a second press goes on from the failing
    // file and never rewrites a file, or replaces its backup, twice.
    void GlyphButton3Click();

    // The entry's context menu, "Podgląd zmian" (preview_window.cpp): shows what a run under the
    // options currently set would change in the entry's file.
    void previewEntry(std::size_t index);
    // "Przywróć kopię" (restore_dialog.cpp): once the user says "Tak", puts FILE.bak back as the
    // entry's file, then rescans; a failure is shown in the error box.
    void restoreEntry(std::size_t index);
    // "Przesuń napisy…" (shift_dialog.cpp): rewrites the entry's file with only the shift or
    // retime the dialog gives, no correction and no conversion, keeping a backup when the
    // window's backup option is on, then rescans.
    void shiftEntry(std::size_t index);

    // ---- Settings (window_settings.cpp), start-up (start_up.cpp), the banner, the hidden
    // menu and the keys (menu.cpp), file drops (drop.cpp) ----
public:
    // The command-line argument: an absolute path of a directory or a file, shown by FormCreate.
    std::optional<std::filesystem::path> commandLineArgument;

    // The About dialog and the confirmation that the settings were saved: created hidden with
    // the window, shown by the hidden menu.
    TForm2* Form2 = nullptr;
    TForm5* Form5 = nullptr;
    // "Opcje dodatkowe" of the hidden menu, and the preview of an entry's changes.
    TOptionsDialog* optionsDialog = nullptr;
    TPreviewWindow* previewWindow = nullptr;
    // The confirmation of "Przywróć kopię" and the dialog of "Przesuń napisy…".
    TRestoreDialog* restoreDialog = nullptr;
    TShiftDialog* shiftDialog = nullptr;

    // Gives the window a stored client size, held within its size limits, and a stored frame
    // position, kept when the window then shows at least in part on a screen and centred on the
    // screen otherwise (start_up.cpp).
    void placeStored(int left, int top, int width, int height);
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
    void Panel4Click(); // the further options
    // The application-wide hook, installed by FormCreate: hands file drops on the list to
    // UpuszczeniePliku and lets every event go on as usual.
    void ObslugaKomunikatow(QObject* receiver, QEvent* event);
    // Takes the first file of a drop when its name ends in ".txt" in any letter case.
    void UpuszczeniePliku(const QMimeData& dropped);

private:
    void createWindowBehaviour();
    void createDialogs();
    // Writes each option control's changes into `options_`.
    void bindOptions();
    // Sets the option controls, each as a click would, to `options`.
    void showOptions(const WindowOptions& options);
    // Makes the list box a drop target for files dragged from the desktop.
    void acceptDrops();
    void loadSettings();
    void highlightMenuEntry(QLabel* pointed);
    void placeDialog(QWidget& dialog) const;

    WindowOptions options_;
};

} // namespace trelomat
