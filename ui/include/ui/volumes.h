#pragma once

#include <QString>
#include <string>
#include <vector>

namespace trelomat {

// A mounted file system as the volume selector offers it.
struct Volume {
    std::string root; // its mount point, as bytes
    QString name;     // what the selector shows: the mount point and the volume's label
};

// The mounted file systems whose mount point is a directory, ordered by mount point; the root
// file system is always among them. Pseudo file systems (/proc, /sys, /dev) are left out.
std::vector<Volume> mountedVolumes();

} // namespace trelomat
