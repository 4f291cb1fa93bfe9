#include "ui/volumes.h"

#include "core/home_directory.h"

#include <QFile>
#include <QStorageInfo>
#include <algorithm>
#include <sys/stat.h>

namespace trelomat {

namespace {

bool isDirectory(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

std::vector<Wolumen> zamontowaneWolumeny() {
    std::vector<Wolumen> volumes{{"/", QStringLiteral("/")}};
    for (const QStorageInfo& storage : QStorageInfo::mountedVolumes()) {
        if (!storage.isValid() || !storage.isReady())
            continue;
        const std::string root = QFile::encodeName(storage.rootPath()).toStdString();
        // A file mounted over a file (as containers do for /etc/hosts) is no volume.
        if (!isDirectory(root))
            continue;
        QString text = storage.rootPath();
        if (!storage.name().isEmpty())
            text += QStringLiteral(" [%1]").arg(storage.name());
        const auto same =
            std::find_if(volumes.begin(), volumes.end(),
                         [&root](const Wolumen& known) { return known.korzen == root; });
        if (same == volumes.end())
            volumes.push_back({root, text});
        else
            same->nazwa = text;
    }
    std::sort(volumes.begin(), volumes.end(),
              [](const Wolumen& a, const Wolumen& b) { return a.korzen < b.korzen; });
    return volumes;
}

std::filesystem::path katalogDomowy() {
    return homeDirectory();
}

} // namespace trelomat
