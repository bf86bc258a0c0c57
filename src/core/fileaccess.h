#pragma once
// Who may read the files that hold secrets or the restaurant's data: the
// configuration (the PostgreSQL password), the SQLite database, backups and
// spool folders. They belong to the account the programs run under and are
// readable by it alone (files 0600, folders 0700), unless the machine's
// SHARED GROUP setting names a group: that group may then read them too
// (files 0640, folders 0750, their group set to it).

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace tamzo {

class ConfigStore;

namespace fileaccess {

inline constexpr QStringView kSecurityKey = u"Software\\KELDO\\TAMZOPOS\\POS\\SECURITY";
inline constexpr QStringView kSharedGroupName = u"SHARED GROUP";

// The group this process gives read access to (empty: the owner alone).
QString sharedGroup();
void setSharedGroup(const QString& group);
// The SHARED GROUP setting of a configuration store.
QString configuredGroup(const ConfigStore& store);

// The mode a file or folder gets, with or without a shared group.
unsigned fileMode(const QString& group);
unsigned folderMode(const QString& group);

// Gives an open file the file mode and group (the caller's file descriptor).
bool restrictDescriptor(int fd, const QString& group, QString* error = nullptr);
// Gives an existing file or folder its mode (by kind) and group.
bool restrictPath(const QString& path, const QString& group, QString* error = nullptr);
inline bool restrictPath(const QString& path)
{
    return restrictPath(path, sharedGroup());
}
// Makes a folder (and its parents) when it is missing; a folder made here gets
// the folder mode and group. False when it cannot be made.
bool makeFolder(const QString& path, const QString& group);
inline bool makeFolder(const QString& path)
{
    return makeFolder(path, sharedGroup());
}

// Takes away any access beyond the owner's (and the shared group's read
// access) from a file or folder — with everything in a folder when recursive —
// and sets the group when one is shared. Missing paths are skipped; symbolic
// links are not followed. Problems are written to standard error; false when
// there was one.
bool tighten(const QString& path, const QString& group, bool recursive = true);

// Start-up of the programs: reads the shared group from the store, keeps it
// for this process and tightens the configuration folder and the given
// folders (the spool root) with everything in them, and the given files (the
// SQLite database with its -wal, -shm and -journal files) with the folder
// each lies in (that folder alone: it may hold other things).
void tightenAtStart(const ConfigStore& store, const QStringList& folders, const QStringList& files = {});

}  // namespace fileaccess
}  // namespace tamzo
