// The point-of-sale program. Until the start-up sequence and the sign-in screen
// exist, it opens the configured database and says what it found.
#include "core/config_store.h"
#include "core/db/location.h"
#include "schema/schema.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMessageBox>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const tamzo::ConfigStore config;
    const tamzo::db::ConnectionInfo info = tamzo::db::configuredConnection(config);
    tamzo::db::Database database(info);
    const tamzo::db::Status status = database.open();
    if (!status) {
        QMessageBox::critical(nullptr, QStringLiteral("Critical Database Error!"),
                              QStringLiteral("Your server database is not available.\rPlease contact support for assistance.\rPOS will now exit."));
        return 1;
    }
    const tamzo::db::Result r = database.query(QStringLiteral("SELECT RESTAURANT_NAME FROM PREFERENCES"));
    QLabel label;
    label.setAlignment(Qt::AlignCenter);
    label.setText(QStringLiteral("<h1>TAMZO</h1><p>%1</p><p>%2</p>")
                      .arg(r.empty() ? QString() : r.rows.front().text(u"RESTAURANT_NAME").toHtmlEscaped(),
                           info.describe().toHtmlEscaped()));
    label.resize(800, 600);
    label.show();
    return app.exec();
}
