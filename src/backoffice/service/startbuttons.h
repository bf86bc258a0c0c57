#pragma once
// The start-button editor's data: the one LOGIN_BUTTON_PREF row every
// terminal's sign-in screen lays out its order-type buttons from (read with
// signin::readLoginButtonPref, laid out with signin::layoutOrderTypeButtons).
// No widgets.

#include "core/db/database.h"
#include "signin/service/signin.h"

#include <QtCore/QStringList>

namespace tamzo::backoffice {

// The entries of the editor's lists: counts "1" to "4", sizes "14" to "48",
// the three font names.
QStringList buttonCountEntries();
QStringList fontSizeEntries();
QStringList fontNameEntries();

// Writes `pref` over the LOGIN_BUTTON_PREF row, or adds the row when the
// table is empty, in one transaction.
db::Status saveLoginButtonPref(db::Database& database, const signin::LoginButtonPref& pref);

}  // namespace tamzo::backoffice
