#pragma once
// This machine's settings in the configuration store (root HKLM, text values):
// every key path, value name and default in one place. The setup windows
// show and save them through this type, the database location is read
// through it. Saving writes a set of groups in one atomic replacement of the
// store's file, so a failed save leaves every value as it was.

#include "core/config_store.h"

#include <QtCore/QString>
#include <QtCore/QStringView>

#include <array>
#include <optional>

namespace tamzo {

struct TerminalSettings {
    // The key paths.
    static constexpr QStringView kDbKey = u"Software\\KELDO\\TAMZOPOS\\POS\\DB";
    static constexpr QStringView kConfigKey = u"Software\\KELDO\\TAMZOPOS\\POS\\CONFIG";
    static constexpr QStringView kSeatingChartKey = u"Software\\KELDO\\TAMZOPOS\\POS\\SEATINGCHART";
    static constexpr QStringView kCashDrawersKey = u"Software\\KELDO\\TAMZOPOS\\POS\\EQUIP\\CASH DRAWERS";

    // The groups a save writes.
    enum Group : unsigned {
        Database = 1,          // DB ROLE, DB PATH, DB ENGINE, PG HOST … PG PASSWORD
        Terminal = 2,          // TOUCH SCREEN ID, RESTAURANT NAME, the default seating chart, NUMBER_DRAWERS
        DrawerCodesHours = 4,  // HOUR_00 … HOUR_23, OPEN_CODE_A/B_CODES, OPEN_CODE_A/B_1 … _8
        All = 7
    };

    // --- Database (kDbKey) ---------------------------------------------------
    QString dbRole = QStringLiteral("1");         // DB ROLE: "0" this machine is the server, else a terminal
    QString dbPath;                               // DB PATH: the server's folder as mounted here
    QString dbEngine = QStringLiteral("SQLITE");  // DB ENGINE: "SQLITE" or "POSTGRESQL"
    QString pgHost = QStringLiteral("localhost");
    QString pgPort = QStringLiteral("5432");
    QString pgDatabase = QStringLiteral("tamzo");
    QString pgUser;
    // PG PASSWORD: nullopt when none is stored; a save writes it only when set.
    std::optional<QString> pgPassword;
    // PG CONNECT TIMEOUT, PG STATEMENT TIMEOUT: PostgreSQL's bounds on waiting,
    // in seconds ("0": no bound). Read here; no setup window writes them.
    QString pgConnectTimeout = QStringLiteral("5");
    QString pgStatementTimeout = QStringLiteral("10");

    // --- Terminal --------------------------------------------------------------
    QString touchScreenId = QStringLiteral("TERMINAL01");        // CONFIG / TOUCH SCREEN ID
    QString restaurantName = QStringLiteral("Demo Restaurant");  // CONFIG / RESTAURANT NAME
    QString defaultSeatingChart = QStringLiteral("1");           // SEATINGCHART / DEFAULT
    QString numberDrawers = QStringLiteral("0");                 // CASH DRAWERS / NUMBER_DRAWERS

    // --- Cash drawers (kCashDrawersKey) --------------------------------------
    // HOUR_hh: the drawer that opens at that hour ("0" drawer A, "1" drawer B).
    std::array<QString, 24> drawerHours;
    // OPEN_CODE_A_CODES / OPEN_CODE_B_CODES: how many codes to send (1 to 8).
    std::array<QString, 2> codeCounts;
    // OPEN_CODE_A_1 … _8, OPEN_CODE_B_1 … _8.
    std::array<std::array<QString, 8>, 2> codes;

    TerminalSettings();

    bool usesPostgres() const { return dbEngine.compare(u"POSTGRESQL", Qt::CaseInsensitive) == 0; }

    // Every value as stored; a value that cannot be read keeps its default.
    static TerminalSettings read(const ConfigStore& config);
    // The values of the groups, all in one write. False (and nothing
    // written) when the store cannot be written.
    bool write(const ConfigStore& config, unsigned groups = All) const;

    // "HOUR_00" … "HOUR_23".
    static QString hourValueName(int hour);
};

}  // namespace tamzo
