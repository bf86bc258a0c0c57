// The terminal setup program: one window over this machine's configuration
// store; the program ends when the window closes.
#include "core/config_store.h"
#include "setup/frmsetup.h"
#include "ui/skins.h"

#include <QtGui/QFont>
#include <QtWidgets/QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TamzoSetup"));
    QApplication::setFont(QFont(tamzo::ui::sansFamily(), 11));

    tamzo::setup::frmSetup window{tamzo::ConfigStore()};
    window.show();
    return app.exec();
}
