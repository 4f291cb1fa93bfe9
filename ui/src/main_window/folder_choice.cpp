// The main window's volume selector and directory list.

#include "core/file_system.h"
#include "core/home_directory.h"
#include "event_hook.h"
#include "filelist/display_name.h"
#include "filelist/scan.h"
#include "filelist/volume_path.h"
#include "ui/application.h"
#include "ui/main_window.h"

#include <QComboBox>
#include <QEvent>
#include <QListWidget>
#include <QStyle>
#include <algorithm>
#include <sys/stat.h>

namespace trelomat {

namespace {

// Names that are not UTF-8 are shown readably; the items keep the bytes.
QString shown(const std::string& bytes) {
    return QString::fromStdString(displayName(bytes));
}

std::string realDirectory(const std::filesystem::path& path) {
    std::string real = FileSystem::real().realPath(path.c_str());
    struct stat info {};
    if (real.empty() || ::stat(real.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return {};
    return real;
}

std::vector<std::string> roots(const std::vector<Volume>& volumes) {
    std::vector<std::string> result;
    for (const Volume& volume : volumes)
        result.push_back(volume.root);
    return result;
}

} // namespace

void Tform1::createFolderChoiceBehaviour() {
    connect(DriveComboBox1, &QComboBox::activated, this,
            guarded([this](int) { DriveComboBox1Change(); }));
    connect(DirectoryListBox1, &QListWidget::itemActivated, this,
            guarded([this](QListWidgetItem* item) { openDirectory(item); }));
    // Volumes come and go: the selector lists them afresh each time the user reaches for it.
    DriveComboBox1->installEventFilter(
        new EventHook(DriveComboBox1, [this](QObject*, QEvent* event) {
            if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress)
                refreshVolumes();
            return false;
        }));

    // The design state shows the home directory; the list is built by the start-up.
    const std::string home = realDirectory(homeDirectory());
    shownDirectory_ = home.empty() ? "/" : home;
    refreshVolumes();
    fillDirectoryList();
}

void Tform1::refreshVolumes() {
    volumes_ = mountedVolumes();
    DriveComboBox1->clear();
    for (const Volume& volume : volumes_)
        DriveComboBox1->addItem(volume.name);
    const std::vector<std::string> all = roots(volumes_);
    const auto shownVolume =
        std::find(all.begin(), all.end(), volumeOfPath(shownDirectory_.native(), all));
    DriveComboBox1->setCurrentIndex(
        shownVolume == all.end() ? -1 : static_cast<int>(shownVolume - all.begin()));
}

void Tform1::fillDirectoryList() {
    DirectoryListBox1->clear();
    const int volume = DriveComboBox1->currentIndex();
    const std::string root = volume < 0 ? "/" : volumes_[static_cast<size_t>(volume)].root;
    lastDirectories_[root] = shownDirectory_.native();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    int depth = 0;
    const auto add = [this, &depth](const QIcon& icon, const std::string& path, QString name) {
        auto* item = new QListWidgetItem(icon, QString(2 * depth, u' ') + name, DirectoryListBox1);
        item->setData(Qt::UserRole, QByteArray::fromStdString(path));
        return item;
    };
    // The way down from the volume's root, then the shown directory's subdirectories.
    QListWidgetItem* current = nullptr;
    for (const std::string& directory : pathFromRoot(root, shownDirectory_.native())) {
        current =
            add(open, directory,
                depth == 0 ? shown(directory) : shown(directory.substr(directory.rfind('/') + 1)));
        ++depth;
    }
    const std::string parent =
        shownDirectory_.native() == "/" ? "/" : shownDirectory_.native() + "/";
    for (const std::string& name : listSubdirectories(shownDirectory_.native()))
        add(closed, parent + name, shown(name));
    DirectoryListBox1->setCurrentItem(current);
}

bool Tform1::showDirectory(const std::filesystem::path& directory) {
    const std::string real = realDirectory(directory);
    if (real.empty())
        return false;
    const bool changed = real != shownDirectory_.native();
    shownDirectory_ = real;
    refreshVolumes();
    fillDirectoryList();
    if (changed)
        DirectoryListBox1Change();
    return true;
}

void Tform1::openDirectory(QListWidgetItem* item) {
    // A directory that has gone meanwhile gives way to the nearest one above it that is left.
    std::filesystem::path directory = item->data(Qt::UserRole).toByteArray().toStdString();
    while (!showDirectory(directory) && directory != directory.parent_path())
        directory = directory.parent_path();
}

void Tform1::DriveComboBox1Change() {
    const int index = DriveComboBox1->currentIndex();
    if (index < 0)
        return;
    const std::string root = volumes_[static_cast<size_t>(index)].root;
    if (root == volumeOfPath(shownDirectory_.native(), roots(volumes_)))
        return;
    const auto last = lastDirectories_.find(root);
    if ((last != lastDirectories_.end() && showDirectory(last->second)) || showDirectory(root))
        return;
    // The volume cannot be read: the selector goes back to the shown directory's volume.
    refreshVolumes();
}

} // namespace trelomat
