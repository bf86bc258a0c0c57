// The pictures that ship with the program, drawn by code: the seating chart's
// table places and the sign-in screen's logos. Nothing is loaded from outside;
// the build writes these into share/tamzo/IMAGES of the build tree, and the
// install step copies that folder.
#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QImage>

namespace tamzo::resources {

// The table pictures the demo restaurant's seating charts use, in a fixed order.
QStringList tablePictureNames();

// A top-down view of one table place (name compared without regard to case);
// a null image for a name that is not one of tablePictureNames(). Opaque,
// on a light neutral background, so it survives being stored as BMP.
// Needs no fonts, so it works with only a QCoreApplication.
QImage drawTablePicture(const QString& name);

// The built-in logo: 400x120 (large, with the tag line) or 160x48 (small),
// with transparent corners. Draws text, so it needs a QGuiApplication; without
// one it returns a null image.
QImage drawLogo(bool large);

// Writes ROOMS/<Name>.bmp for every table picture and LOGO_LARGE.png /
// LOGO_SMALL.png into imagesFolder, creating folders as needed. On failure
// returns false and, if error is given, says what went wrong.
bool writePictures(const QString& imagesFolder, QString* error = nullptr);

// Where the running program finds its pictures: $TAMZO_IMAGES if set, else the
// first existing share/tamzo/IMAGES next to the program or in the system's
// share folders; empty if there is none.
QString imagesFolder();

}  // namespace tamzo::resources
