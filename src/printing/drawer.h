#pragma once
// The cash drawer: opened by sending the drawer's opening code to the current
// printer as raw output.

#include "core/context.h"
#include "core/terminal_settings.h"

#include <QtCore/QByteArray>
#include <QtCore/QTime>

namespace tamzo::printing {

class Printing;

inline constexpr QStringView kCashDrawersKey = TerminalSettings::kCashDrawersKey;

// The bytes that open the drawer due at this time of day: 1B 3D 01 1B 21 00,
// then the due drawer's codes (HOUR_hh "0" drawer A, else drawer B; its
// _CODES count 1 to 8, codes that are not numbers count as 0; a count outside
// 1 to 8 adds nothing).
QByteArray drawerOpeningBytes(const ConfigStore& config, QTime now);

// Opens the drawer due now, when the restaurant uses cash drawers
// (PREFERENCES.CASH_DRAWER_A true): one raw job on the receipt printer
// "slipPrinter", or on the current printer when this terminal has none.
// Reports nothing.
void open_cash_drawer(AppContext& context, Printing& printing);

}  // namespace tamzo::printing
