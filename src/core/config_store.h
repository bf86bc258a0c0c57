#pragma once
// The machine configuration store: roots, backslash-separated key paths and
// named, typed values ("S" text, "B" truth value stored as two bytes), kept as
// one INI-style file per root in the configuration folder
// ($TAMZO_CONFIG_DIR, else $XDG_CONFIG_HOME/tamzo, else ~/.config/tamzo).
// A file is parsed once and kept until it changes on disk (its inode, size or
// modification time); writes replace the file atomically under a lock, so
// TAMZO and TamzoSetup may write at the same time. A file that is not UTF-8 or
// Latin-1 text is refused (status 99, a line on standard error), never read as
// empty.

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <vector>

namespace tamzo {

// The key path under which every machine setting lives.
inline constexpr QStringView kPosKey = u"Software\\KELDO\\TAMZOPOS\\POS";

namespace setting_status {
inline constexpr int ok = 0;
inline constexpr int notFound = 2;  // the store's own "not found"
inline constexpr int failed = 99;   // unknown root, bad type letter, I/O failure
}  // namespace setting_status

struct SettingResult {
    int status = setting_status::failed;
    QVariant value;  // QString for "S", bool for "B"; the default when not found
};

// One value of a batch write: key path, value name, type ("S" or "B") and value.
struct SettingWrite {
    QString keyPath;
    QString valueName;
    QString type;
    QVariant value;
};

class ConfigStore {
public:
    // Uses the configuration folder described above.
    ConfigStore();
    // Uses the given folder (tests, tools).
    explicit ConfigStore(QString folder);

    const QString& folder() const { return folder_; }

    // root: "HKLM", "HKCU", "HKU", "HKDD", "HKCC" or "HKCR" (any other root: status
    // 99, default returned / nothing written). type: "S" or "B", either case.
    SettingResult read_setting(const QString& root, const QString& keyPath, const QString& valueName,
                               const QString& type, const QVariant& defaultValue) const;
    int write_setting(const QString& root, const QString& keyPath, const QString& valueName, const QString& type,
                      const QVariant& value) const;
    // Several values of one root in one atomic replacement of its file: all
    // are written or none (status 99 for an unknown root, a bad type letter
    // or key path in any of them, or an I/O failure).
    int write_settings(const QString& root, const std::vector<SettingWrite>& values) const;

    // The names of the values under a key, in the order the file has them
    // (empty for an unknown root or key).
    QStringList valueNames(const QString& root, const QString& keyPath) const;

    // Conveniences for the common case: HKLM, text, status ignored.
    QString readText(const QString& keyPath, const QString& valueName, const QString& defaultValue = {}) const;
    int writeText(const QString& keyPath, const QString& valueName, const QString& value) const;

    // The per-user settings area of an application (the caller-ID listener's
    // "RIZevevozu"): sections and value names compare without regard to case;
    // values are numbers or text.
    QVariant get_user_setting(const QString& application, const QString& section, const QString& name,
                              const QVariant& defaultValue) const;
    bool save_user_setting(const QString& application, const QString& section, const QString& name,
                           const QVariant& value) const;

    // The default configuration folder (environment as described above).
    static QString defaultFolder();

private:
    QString folder_;
};

// How many times this process has read a configuration file from disk.
quint64 configStoreFileReads();

}  // namespace tamzo
