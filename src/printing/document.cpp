/*
 * Records a printout as a list of operations, each stamped with a copy of the font in force when
 * it was added, so later font changes never reach lines already printed. It also turns text into
 * single Windows-1252 bytes for the back ends that write bytes.
 */
#include "printing/document.h"

#include <QtCore/QStringEncoder>

namespace tamzo::printing {

void PrintDocument::printLine(const QString& text)
{
    // The op keeps a copy of font_, so a later setFont or setBold applies only to the lines added
    // after it.
    ops_.push_back({Kind::Line, font_, text, {}});
}

void PrintDocument::printStoredLogo()
{
    printLine();
    ops_.push_back({Kind::Control, font_, {}, Control::StoredLogo});
}

void PrintDocument::printControl(Control control)
{
    ops_.push_back({Kind::Control, font_, {}, control});
}

void PrintDocument::printPicture(const QImage& picture)
{
    // A null or zero-width picture adds nothing.
    if (picture.isNull() || picture.width() <= 0) return;
    ops_.push_back({Kind::Picture, font_, {}, {}, picture});
}

QByteArray toCodePage(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Below 0x80 and from 0xA0 to 0xFF, the Unicode value and the code page byte are the same.
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out.append(static_cast<char>(u));
            continue;
        }
        // The letters Windows-1252 keeps in 0x80-0x9F.
        static const char16_t high[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                          0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                          0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                          0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
        // The characters 0x80 to 0x9F and each half of a surrogate pair are not in the table, so
        // they become '?'. A character outside the basic plane therefore gives two '?' bytes.
        char byte = '?';
        for (int i = 0; i < 32; ++i)
            if (high[i] != 0 && high[i] == u) byte = static_cast<char>(0x80 + i);
        out.append(byte);
    }
    return out;
}

}  // namespace tamzo::printing
