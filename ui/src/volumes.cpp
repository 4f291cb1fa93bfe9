/*
 * Lists the mounted volumes as a root path with display text, deduplicated by root and sorted by
 * root. "/" is seeded first, so it is listed even when Qt's list lacks it.
 */
#include "ui/volumes.h"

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

std::vector<Volume> mountedVolumes() {
    std::vector<Volume> volumes{{"/", QStringLiteral("/")}};
    for (const QStorageInfo& storage : QStorageInfo::mountedVolumes()) {
        if (!storage.isValid() || !storage.isReady())
            continue;
        // Roots are compared and stored as the local 8-bit bytes of the path.
        const std::string root = QFile::encodeName(storage.rootPath()).toStdString();
        // A file mounted over a file (as containers do for /etc/hosts) is no volume.
        if (!isDirectory(root))
            continue;
        QString text = storage.rootPath();
        if (!storage.name().isEmpty())
            text += QStringLiteral(" [%1]").arg(storage.name());
        // When two mounts share a root, the last one's text replaces the earlier text; for "/"
        // this relabels the seeded entry.
        const auto same = std::find_if(volumes.begin(), volumes.end(),
                                       [&root](const Volume& known) { return known.root == root; });
        if (same == volumes.end())
            volumes.push_back({root, text});
        else
            same->name = text;
    }
    // Plain byte order of the roots, so "/" always sorts first.
    std::sort(volumes.begin(), volumes.end(),
              [](const Volume& a, const Volume& b) { return a.root < b.root; });
    return volumes;
}

} // namespace trelomat
