// Stand-ins for the file-list work (the drive and directory widgets, the entries, the tick
// buttons and the run), which replaces this whole file. They let the start-up, the settings
// and the drops run before it lands: the shown directory is only remembered, no entry is ever
// made, and `format` shows and hides the frame-rate controls.
#include "ui/Unit1.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

namespace trelomat {

void Tform1::createFileListBehaviour() {
    connect(format, &QCheckBox::toggled, this, [this] { formatClick(); });
}

void Tform1::pokazKatalog(const std::filesystem::path& katalog) {
    std::error_code error;
    if (std::filesystem::is_directory(katalog, error))
        pokazanyKatalog_ = katalog;
}

std::filesystem::path Tform1::katalog() const {
    return pokazanyKatalog_;
}

void Tform1::DirectoryListBox1Change() {}

void Tform1::okienkoPlikow() {}

void Tform1::DodajPlikZNapisami(const std::string&, unsigned) {}

void Tform1::KliknieciePliku() {}

void Tform1::KoloryPlikow() {}

void Tform1::formatClick() {
    fps->setVisible(format->isChecked());
    fpsNapis->setVisible(format->isChecked());
}

} // namespace trelomat
