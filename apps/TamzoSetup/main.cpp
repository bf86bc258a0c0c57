// The terminal setup program. Until its window exists, it shows where this
// machine's configuration lives.
#include "core/config_store.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("TAMZO Setup\nConfiguration folder: %1").arg(tamzo::ConfigStore::defaultFolder()));
    label.setAlignment(Qt::AlignCenter);
    label.resize(640, 480);
    label.show();
    return app.exec();
}
