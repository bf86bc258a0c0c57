/*
 * Sets the owner, group and mode bits of the files and folders that hold configuration and data. A
 * process-wide group name, guarded by a mutex, is stored once at start by tightenAtStart and read
 * back by sharedGroup for the one-argument overloads in the header. Group names become ids through
 * getgrnam_r. restrictDescriptor and restrictPath set an exact mode, while tighten only clears
 * bits and walks a folder's whole tree, writing each problem to standard error. makeFolder creates
 * the missing levels, then restricts each one, outermost first.
 */
#include "core/fileaccess.h"

#include "core/config_store.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QMutex>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace tamzo::fileaccess {

namespace fileaccess_detail {

// Function-local statics are built on first use, and that first use is thread-safe in C++11 and
// later.
QMutex& groupMutex()
{
    static QMutex m;
    return m;
}

// Read and written only while groupMutex is held.
QString& currentGroup()
{
    static QString g;
    return g;
}

// The group's id; false (with the reason) when the system knows no such group.
bool groupId(const QString& group, gid_t* gid, QString* error)
{
    const QByteArray name = group.toLocal8Bit();
    std::vector<char> buffer(16384);
    struct group entry {};
    struct group* found = nullptr;
    int rc = 0;
    // getgrnam_r gives ERANGE when the buffer is too small. The buffer doubles from 16384 up to
    // 4194304 (1 << 22), so there are at most nine calls, and any other result ends the loop.
    while ((rc = ::getgrnam_r(name.constData(), &entry, buffer.data(), buffer.size(), &found)) == ERANGE &&
           buffer.size() < (1u << 22))
        buffer.resize(buffer.size() * 2);
    // A nonzero code (a lookup error, or ERANGE even at the largest buffer) and a plain miss
    // (found null) both give the same message.
    if (rc != 0 || !found) {
        if (error) *error = QStringLiteral("there is no group named \"%1\" on this machine").arg(group);
        return false;
    }
    *gid = found->gr_gid;
    return true;
}

QString errnoText()
{
    // Reads errno, so it is called in the message built right after the failing system call.
    return QString::fromLocal8Bit(std::strerror(errno));
}

void report(const QString& text)
{
    std::fprintf(stderr, "tamzo: %s\n", qPrintable(text));
}

}  // namespace fileaccess_detail

using namespace fileaccess_detail;

QString sharedGroup()
{
    QMutexLocker lock(&groupMutex());
    return currentGroup();
}

void setSharedGroup(const QString& group)
{
    QMutexLocker lock(&groupMutex());
    // A name that is only blanks becomes empty, which means the owner alone.
    currentGroup() = group.trimmed();
}

QString configuredGroup(const ConfigStore& store)
{
    // Trimmed just as setSharedGroup trims, so both give the same value.
    return store.readText(kSecurityKey.toString(), kSharedGroupName.toString()).trimmed();
}

unsigned fileMode(const QString& group)
{
    // With no group the mode is 0600. With a group it is 0640, which adds read for the group only.
    return group.isEmpty() ? 0600u : 0640u;
}
unsigned folderMode(const QString& group)
{
    return group.isEmpty() ? 0700u : 0750u;
}

bool restrictDescriptor(int fd, const QString& group, QString* error)
{
    gid_t gid = 0;
    // A named group that does not resolve leaves groupId's message in *error and falls back to the
    // owner-only mode.
    const bool shared = !group.isEmpty() && groupId(group, &gid, error);
    // A uid of -1 keeps the owner; only the group changes.
    if (shared && ::fchown(fd, static_cast<uid_t>(-1), gid) != 0) {
        if (error) *error = QStringLiteral("cannot give the file to the group \"%1\": %2").arg(group, errnoText());
        ::fchmod(fd, fileMode({}));
        return false;
    }
    // Runs after the group change, so the group read bit is granted only once the file belongs to
    // that group.
    if (::fchmod(fd, fileMode(shared ? group : QString())) != 0) {
        if (error) *error = QStringLiteral("cannot set the file's permissions: %1").arg(errnoText());
        return false;
    }
    // True only when the requested sharing happened. An unresolvable group still leaves the file
    // at 0600 but returns false.
    return group.isEmpty() || shared;
}

bool restrictPath(const QString& path, const QString& group, QString* error)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0) {
        if (error) *error = QStringLiteral("%1: %2").arg(path, errnoText());
        return false;
    }
    // Links are left alone and count as success, because chmod would follow them to their target.
    if (S_ISLNK(st.st_mode)) return true;
    const bool folder = S_ISDIR(st.st_mode);
    gid_t gid = 0;
    bool shared = !group.isEmpty() && groupId(group, &gid, error);
    // Skipped when the group already matches, so an entry already in the group needs no right to
    // change ownership.
    if (shared && st.st_gid != gid && ::lchown(name.constData(), static_cast<uid_t>(-1), gid) != 0) {
        if (error) *error = QStringLiteral("cannot give %1 to the group \"%2\": %3").arg(path, group, errnoText());
        // Not fatal: the entry falls back to the owner-only mode, and the call returns false
        // unless chmod also fails and replaces the message.
        shared = false;
    }
    const unsigned mode = folder ? folderMode(shared ? group : QString()) : fileMode(shared ? group : QString());
    if (::chmod(name.constData(), mode) != 0) {
        if (error) *error = QStringLiteral("cannot set the permissions of %1: %2").arg(path, errnoText());
        return false;
    }
    return group.isEmpty() || shared;
}

bool makeFolder(const QString& path, const QString& group)
{
    if (path.isEmpty()) return false;
    // An existing folder is accepted as it is, with its mode unchanged.
    if (QFileInfo(path).isDir()) return true;
    // Every level made here gets the folder mode, from the outermost one in.
    QStringList missing;
    // Collects each missing level up from the cleaned absolute path, outermost first. Example: /a
    // exists and path is /a/b/c, so missing becomes [/a/b, /a/b/c].
    for (QString at = QDir::cleanPath(QDir(path).absolutePath()); !QFileInfo::exists(at);) {
        missing.prepend(at);
        const QString parent = QFileInfo(at).absolutePath();
        // At the root the parent equals the path itself.
        if (parent == at) break;
        at = parent;
    }
    if (!QDir().mkpath(path)) return false;
    for (const QString& made : missing) {
        QString error;
        // A failure here is only reported, and the folder still counts as made.
        if (!restrictPath(made, group, &error)) report(error);
    }
    return true;
}

bool tighten(const QString& folder, const QString& group, bool recursive)
{
    if (folder.isEmpty() || !QFileInfo::exists(folder)) return true;
    gid_t gid = 0;
    QString error;
    const bool shared = !group.isEmpty() && groupId(group, &gid, &error);
    // An unresolvable group is reported once, and the whole tree is then tightened to the
    // owner-only modes.
    if (!group.isEmpty() && !shared) report(error);
    bool ok = true;
    // Permissions are only ever taken away here; a read-only file stays read-only.
    auto one = [&](const QString& path) {
        const QByteArray name = QFile::encodeName(path);
        struct stat st {};
        if (::lstat(name.constData(), &st) != 0 || S_ISLNK(st.st_mode)) return;
        const bool isFolder = S_ISDIR(st.st_mode);
        if (shared && st.st_gid != gid && ::lchown(name.constData(), static_cast<uid_t>(-1), gid) != 0) {
            report(QStringLiteral("cannot give %1 to the group \"%2\": %3").arg(path, group, errnoText()));
            ok = false;
        }
        const unsigned allowed =
            isFolder ? folderMode(shared ? group : QString()) : fileMode(shared ? group : QString());
        const unsigned mode = static_cast<unsigned>(st.st_mode) & 07777u;
        // A file at 0664 with a group gives 0664 & 0640 = 0640. A file at 0444 with no group gives
        // 0400. Setuid, setgid and sticky bits are always dropped.
        const unsigned wanted = mode & allowed;
        // chmod runs only when bits must go, so entries that are already tight are not touched.
        if (wanted != mode && ::chmod(name.constData(), wanted) != 0) {
            report(QStringLiteral("cannot set the permissions of %1: %2").arg(path, errnoText()));
            ok = false;
        }
    };
    one(folder);
    if (!recursive || !QFileInfo(folder).isDir()) return ok;
    // Hidden and System take in dotfiles and special files as well.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) one(it.next());
    return ok;
}

void tightenAtStart(const ConfigStore& store, const QStringList& folders, const QStringList& files)
{
    const QString group = configuredGroup(store);
    // Stored first, so later one-argument restrictPath and makeFolder calls use this group.
    setSharedGroup(group);
    tighten(store.folder(), group);
    for (const QString& folder : folders) tighten(folder, group);
    for (const QString& file : files) {
        if (!QFileInfo::exists(file)) continue;
        // The folder alone, without recursion, because it may hold other things.
        tighten(QFileInfo(file).absolutePath(), group, false);
        // The empty suffix covers the database file itself. Companion files that do not exist are
        // skipped by tighten.
        for (const QString& suffix :
             {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
            tighten(file + suffix, group, false);
    }
}

}  // namespace tamzo::fileaccess
