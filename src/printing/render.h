#pragma once
// Rendering a print document for a kind of printer.

#include "printing/document.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtGui/QImage>

class QIODevice;

namespace tamzo::printing {

// --- Text transcript -------------------------------------------------------
// The lines as printed, one per line ("\n" after each); a control function is
// a line of its own in brackets: "[STORED LOGO]", "[DRAWER 1]", "[DRAWER 2]",
// "[FULL CUT]", "[PARTIAL CUT]". Fonts leave no mark. Golden files of the
// printouts compare this text.
QString renderTranscript(const PrintDocument& document);

// --- ESC/POS (Epson TM family, 80 mm) ---------------------------------------
// ESC @ to start; the Windows-1252 code page (ESC t 16), which has "¯", "º",
// "¼" and "½"; character size by point size (GS !), emphasis for bold (ESC E);
// the font named "Code 39" prints its text as a Code 39 bar code through the
// printer's own bar-code command (GS k 4, the text between "*" being the data);
// the stored logo through the print-stored-image command (FS p 1 0); the drawer
// letters as the drawer pulse (ESC p); the cuts as GS V. Ends with a feed.
QByteArray renderEscPos(const PrintDocument& document);

// The bytes that store a picture as the printer's logo: the paper sensor status
// request (1D 72 01), initialise and define one stored image (1B 40 1C 71 01),
// the header xL xH yL yH and the column-major image data, a dot for every pixel
// that is not pure white.
QByteArray storedLogoDefinition(const QImage& picture);

// --- PDF -------------------------------------------------------------------
// One page of an 80 mm receipt roll as tall as the printout, with the named
// fonts ("Courier New" and "Arial" by their metric twins, Liberation Mono and
// Liberation Sans), bold and point sizes; the "Code 39" font drawn as bars; a
// control function as a small note in brackets. Needs a QGuiApplication.
bool renderPdf(const PrintDocument& document, QIODevice* out, QString* error = nullptr);

}  // namespace tamzo::printing
