/*
 * Ties each text value in the configuration store to a TerminalSettings member through one static
 * table, so read and write walk the same keys, value names and groups. Each Entry's field function
 * returns a reference into whichever TerminalSettings it is given: read fills a fresh object with
 * it, and write draws from a copy. The PG password and the two PG timeouts are kept outside the
 * table. The password is optional and is written only when set; the timeouts are read but never
 * written. write sends the chosen groups to the store in a single write_settings call.
 */
#include "core/terminal_settings.h"

#include <functional>
#include <utility>
#include <vector>

namespace tamzo {

namespace terminal_settings_detail {

// One stored text value and the member that holds it.
struct Entry {
    // Views one of TerminalSettings' static constexpr key paths, so it stays valid for the life of
    // the program.
    QStringView key;
    QString name;
    // One bit of TerminalSettings::Group; write includes the entry when this bit is in the groups
    // mask it is given.
    unsigned group;
    // Returns a reference to the member, so one table serves both reading into it and writing from
    // it.
    std::function<QString&(TerminalSettings&)> field;
};

const std::vector<Entry>& entries()
{
    using T = TerminalSettings;
    // Built once, on first use: 11 fixed entries, 24 hours, then 2 drawers × (1 count + 8 codes),
    // 53 entries in all.
    static const std::vector<Entry> all = [] {
        std::vector<Entry> e = {
            {T::kDbKey, QStringLiteral("DB PATH"), T::Database, [](T& t) -> QString& { return t.dbPath; }},
            {T::kDbKey, QStringLiteral("DB ROLE"), T::Database, [](T& t) -> QString& { return t.dbRole; }},
            {T::kDbKey, QStringLiteral("DB ENGINE"), T::Database, [](T& t) -> QString& { return t.dbEngine; }},
            {T::kDbKey, QStringLiteral("PG HOST"), T::Database, [](T& t) -> QString& { return t.pgHost; }},
            {T::kDbKey, QStringLiteral("PG PORT"), T::Database, [](T& t) -> QString& { return t.pgPort; }},
            {T::kDbKey, QStringLiteral("PG DATABASE"), T::Database, [](T& t) -> QString& { return t.pgDatabase; }},
            {T::kDbKey, QStringLiteral("PG USER"), T::Database, [](T& t) -> QString& { return t.pgUser; }},
            {T::kCashDrawersKey, QStringLiteral("NUMBER_DRAWERS"), T::Terminal,
             [](T& t) -> QString& { return t.numberDrawers; }},
            {T::kSeatingChartKey, QStringLiteral("DEFAULT"), T::Terminal,
             [](T& t) -> QString& { return t.defaultSeatingChart; }},
            {T::kConfigKey, QStringLiteral("TOUCH SCREEN ID"), T::Terminal,
             [](T& t) -> QString& { return t.touchScreenId; }},
            {T::kConfigKey, QStringLiteral("RESTAURANT NAME"), T::Terminal,
             [](T& t) -> QString& { return t.restaurantName; }},
        };
        // For example, h = 7 gives the value name "HOUR_07", bound to drawerHours[7].
        for (int h = 0; h < 24; ++h)
            e.push_back({T::kCashDrawersKey, T::hourValueName(h), T::DrawerCodesHours,
                         [h](T& t) -> QString& { return t.drawerHours[static_cast<size_t>(h)]; }});
        for (int drawer = 0; drawer < 2; ++drawer) {
            // Drawer 0 is A and drawer 1 is B. Value names count from 1 while indexes count from
            // 0: drawer 1, i = 2 gives "OPEN_CODE_B_3" → codes[1][2].
            const QString prefix = drawer == 0 ? QStringLiteral("OPEN_CODE_A_") : QStringLiteral("OPEN_CODE_B_");
            e.push_back({T::kCashDrawersKey, prefix + QStringLiteral("CODES"), T::DrawerCodesHours,
                         [drawer](T& t) -> QString& { return t.codeCounts[static_cast<size_t>(drawer)]; }});
            for (int i = 0; i < 8; ++i)
                e.push_back({T::kCashDrawersKey, prefix + QString::number(i + 1), T::DrawerCodesHours,
                             [drawer, i](T& t) -> QString& {
                                 return t.codes[static_cast<size_t>(drawer)][static_cast<size_t>(i)];
                             }});
        }
        return e;
    }();
    return all;
}

// Not in the table, so nothing is written for it unless a password is set.
constexpr QStringView kPassword = u"PG PASSWORD";

}  // namespace terminal_settings_detail

TerminalSettings::TerminalSettings()
{
    // These defaults remain when read cannot get a value: each hour opens drawer "0", each drawer
    // sends "1" code, and each code is "0".
    drawerHours.fill(QStringLiteral("0"));
    codeCounts.fill(QStringLiteral("1"));
    for (auto& drawer : codes) drawer.fill(QStringLiteral("0"));
}

QString TerminalSettings::hourValueName(int hour)
{
    // Pads to two digits with zeros: 5 → "HOUR_05", 23 → "HOUR_23".
    return QStringLiteral("HOUR_%1").arg(hour, 2, 10, QLatin1Char('0'));
}

TerminalSettings TerminalSettings::read(const ConfigStore& config)
{
    namespace d = terminal_settings_detail;
    TerminalSettings t;
    const QString root = QStringLiteral("HKLM");
    const QString type = QStringLiteral("S");
    for (const d::Entry& e : d::entries()) {
        QString& value = e.field(t);
        const SettingResult r = config.read_setting(root, e.key.toString(), e.name, type, value);
        // Only an ok status replaces the member; any other status keeps the default from the
        // constructor.
        if (r.status == setting_status::ok) value = r.value.toString();
    }
    const SettingResult password =
        config.read_setting(root, kDbKey.toString(), d::kPassword.toString(), type, QString());
    if (password.status == setting_status::ok) t.pgPassword = password.value.toString();
    // Member pointers let one loop read both timeouts straight into t.
    const std::pair<QString, QString TerminalSettings::*> bounds[] = {
        {QStringLiteral("PG CONNECT TIMEOUT"), &TerminalSettings::pgConnectTimeout},
        {QStringLiteral("PG STATEMENT TIMEOUT"), &TerminalSettings::pgStatementTimeout}};
    for (const auto& [name, field] : bounds) {
        const SettingResult r = config.read_setting(root, kDbKey.toString(), name, type, t.*field);
        if (r.status == setting_status::ok) t.*field = r.value.toString();
    }
    return t;
}

bool TerminalSettings::write(const ConfigStore& config, unsigned groups) const
{
    namespace d = terminal_settings_detail;
    std::vector<SettingWrite> values;
    const QString type = QStringLiteral("S");
    // A copy is needed because each field function takes a non-const TerminalSettings while this
    // method is const.
    TerminalSettings copy = *this;
    for (const d::Entry& e : d::entries())
        if (e.group & groups) values.push_back({e.key.toString(), e.name, type, e.field(copy)});
    // With no password set, the stored PG PASSWORD is left as it is. The two timeouts are never
    // part of a write.
    if ((groups & Database) && pgPassword)
        values.push_back({kDbKey.toString(), d::kPassword.toString(), type, *pgPassword});
    // Success only when the store reports ok for the whole batch.
    return config.write_settings(QStringLiteral("HKLM"), values) == setting_status::ok;
}

}  // namespace tamzo
