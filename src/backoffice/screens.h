#pragma once
// The key → screen table of the back office: the screens built so far, each
// registered with its key. Every key not registered opens a named
// placeholder; a new screen is one more line here.

#include "core/context.h"

namespace tamzo::printing {
class Printing;
}

namespace tamzo::backoffice {

class xBO_frmMain;

void registerBuiltScreens(xBO_frmMain& shell, AppContext& context, printing::Printing& printing);

}  // namespace tamzo::backoffice
