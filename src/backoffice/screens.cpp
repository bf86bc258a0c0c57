/*
 * Fills the back office shell's key-to-screen table. Each registerScreen call pairs a key with a
 * factory lambda that returns a newly built window for that key. The keys are the same strings
 * that the side bar items, menu actions and screen entries in entries.cpp carry, so a window is
 * reached only through a key spelled exactly as it is here.
 */
#include "backoffice/screens.h"

#include "backoffice/gridwindows.h"
#include "backoffice/messagewindows.h"
#include "backoffice/reportwindows.h"
#include "backoffice/schedulewindows.h"
#include "backoffice/staffwindows.h"
#include "backoffice/startbuttons.h"
#include "backoffice/xbo_frmmain.h"
#include "backup/frmbackup.h"
#include "backup/frmrestore.h"
#include "payment/xbo_frmmercury.h"
#include "printing/printers.h"
#include "receipts/xbo_frmguestchecksetup.h"
#include "setup/frmcashdrawers.h"
#include "setup/frmsetup.h"

namespace tamzo::backoffice {

// The factories capture context and printing by reference, so both must outlive every call the
// shell makes to a factory. Each call builds a fresh window with new.
void registerBuiltScreens(xBO_frmMain& shell, AppContext& context, printing::Printing& printing)
{
    shell.registerScreen(QStringLiteral("guest_check_setup"),
                         [&context, &printing] { return new receipts::xBO_frmGuestCheckSetup(context, printing); });
    shell.registerScreen(QStringLiteral("CashDrawers"),
                         [&context, &printing] { return new setup::xBO_frmCashDrawers(context, printing); });
    shell.registerScreen(QStringLiteral("initialSetup"),
                         [&context] { return new setup::frmSetup(context.config(), true); });
    shell.registerScreen(QStringLiteral("backupdb"), [&context] { return new backup::frmBackUp(context); });
    shell.registerScreen(QStringLiteral("restoredb"), [&context] { return new backup::frmRestoreDatabase(context); });
    shell.registerScreen(QStringLiteral("CreditCards"),
                         [&context] { return new payment::xBO_frmMercury(context.config()); });
    // The other windows are registered by their own files' functions, each given only the
    // dependencies it needs: the staff, message and start-button screens get no printing.
    registerReportScreens(shell, context, printing);
    registerGridScreens(shell, context, printing);
    registerStaffScreens(shell, context);
    registerScheduleScreens(shell, context, printing);
    registerMessageScreens(shell, context);
    registerStartButtonScreens(shell, context);
}

}  // namespace tamzo::backoffice
