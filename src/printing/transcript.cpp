// The text transcript of a printout: what the printer prints, line by line.

#include "printing/render.h"

namespace tamzo::printing {

namespace {

// Values not named in the switch fall through to a generic line that shows the value as a
// character, so an unexpected control still leaves a mark.
QString transcriptControlLine(Control control)
{
    switch (control) {
    case Control::StoredLogo: return QStringLiteral("[STORED LOGO]");
    case Control::Drawer1: return QStringLiteral("[DRAWER 1]");
    case Control::Drawer2: return QStringLiteral("[DRAWER 2]");
    case Control::FullCut: return QStringLiteral("[FULL CUT]");
    case Control::PartialCut: return QStringLiteral("[PARTIAL CUT]");
    }
    return QStringLiteral("[CONTROL %1]").arg(QChar::fromLatin1(static_cast<char>(control)));
}

}  // namespace

// Each op gives exactly one line ending in "\n", and text ops add their text unchanged. An empty
// text op therefore gives an empty line, and a document with no ops gives an empty string.
QString renderTranscript(const PrintDocument& document)
{
    QString out;
    for (const PrintDocument::Op& op : document.ops()) {
        if (op.kind == PrintDocument::Kind::Control)
            out += transcriptControlLine(op.control);
        else if (op.kind == PrintDocument::Kind::Picture)
            out += QStringLiteral("[picture %1 x %2]").arg(op.picture.width()).arg(op.picture.height());
        else
            out += op.text;
        out += u'\n';
    }
    return out;
}

}  // namespace tamzo::printing
