#include "ownership.h"

#include "core/errors.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

namespace trelomat {

namespace {

constexpr const char* kAccessAcl = "system.posix_acl_access";

// The kernel's form of an access ACL: a version word, then entries of tag, rights and id.
constexpr size_t kAclHeader = 4;
constexpr size_t kAclEntry = 8;
constexpr uint16_t kGroupObject = 0x04;
constexpr uint16_t kNamedGroup = 0x08;
constexpr uint16_t kMask = 0x10;
constexpr uint16_t kOther = 0x20;

// The old file's access ACL; empty when it has none or the file system keeps none.
std::vector<char> readAcl(FileSystem& fs, int fd) {
    for (;;) {
        const ssize_t size = fs.fgetxattr(fd, kAccessAcl, nullptr, 0);
        if (size < 0) {
            if (errno == ENODATA || errno == ENOTSUP)
                return {};
            IoError::throwLastErrno();
        }
        std::vector<char> acl(static_cast<size_t>(size));
        const ssize_t read = fs.fgetxattr(fd, kAccessAcl, acl.data(), acl.size());
        if (read >= 0) {
            acl.resize(static_cast<size_t>(read));
            return acl;
        }
        if (errno != ERANGE) // ERANGE: the ACL grew meanwhile
            IoError::throwLastErrno();
    }
}

// Takes every right from the ACL's groups and its mask, and cuts others to `groupRights`.
void cutGroups(std::vector<char>& acl, uint16_t groupRights) {
    for (size_t at = kAclHeader; at + kAclEntry <= acl.size(); at += kAclEntry) {
        uint16_t tag = 0;
        uint16_t rights = 0;
        std::memcpy(&tag, acl.data() + at, sizeof tag);
        std::memcpy(&rights, acl.data() + at + 2, sizeof rights);
        if (tag == kGroupObject || tag == kNamedGroup || tag == kMask)
            rights = 0;
        else if (tag == kOther)
            rights &= groupRights;
        std::memcpy(acl.data() + at + 2, &rights, sizeof rights);
    }
}

} // namespace

void takeOwnership(FileSystem& fs, int fd, const struct stat& old, int oldFd) {
    struct stat created {};
    if (fs.fstat(fd, &created) != 0)
        IoError::throwLastErrno();
    mode_t mode = old.st_mode & 07777;
    bool groupGiven = true;
    // Only root may give a file away; its owner may give it any group the owner belongs to.
    // Changing the owner first keeps set-ID bits, which a change of owner clears.
    if ((created.st_uid != old.st_uid || created.st_gid != old.st_gid) &&
        fs.fchown(fd, old.st_uid, old.st_gid) != 0 &&
        fs.fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0)
        groupGiven = false;
    const mode_t groupRights = (mode & S_IRWXG) >> 3;
    if (!groupGiven)
        mode = (mode & ~(S_IRWXG | S_ISGID | S_IRWXO)) | (mode & S_IRWXO & groupRights);
    if (fs.fchmod(fd, mode) != 0)
        IoError::throwLastErrno();
    std::vector<char> acl = readAcl(fs, oldFd);
    if (acl.empty())
        return;
    if (!groupGiven)
        cutGroups(acl, static_cast<uint16_t>(groupRights));
    if (fs.fsetxattr(fd, kAccessAcl, acl.data(), acl.size()) != 0)
        IoError::throwLastErrno();
}

} // namespace trelomat
