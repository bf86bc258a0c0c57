// Build tool: draws the program's pictures into the folder given on the
// command line (the build runs it to fill share/tamzo/IMAGES).
#include "resources/pictures.h"

#include <QtCore/QtGlobal>
#include <QtGui/QGuiApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    // Text needs a QGuiApplication; the offscreen platform works without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: tamzo-pictures IMAGES-FOLDER\n");
        return 2;
    }
    QString error;
    if (!tamzo::resources::writePictures(args.at(1), &error)) {
        std::fprintf(stderr, "tamzo-pictures: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
