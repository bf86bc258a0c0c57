#pragma once
// A printout as a device-neutral document: font name, size and bold changes,
// text lines, the printer's stored logo, control-font functions. Every printout
// of the program is written as one of these and ended as a whole; a back end
// then renders it for its printer (ESC/POS bytes, a PDF page, a text transcript).

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtGui/QImage>

#include <optional>
#include <vector>

namespace tamzo::printing {

// Functions the receipt printer carries out for a letter of its "control" font.
enum class Control : char {
    StoredLogo = 'G',  // print the logo stored in the printer
    Drawer1 = 'A',     // open cash drawer 1
    Drawer2 = 'a',     // open cash drawer 2
    FullCut = 'F',     // full paper cut
    PartialCut = 'P',  // partial paper cut
};

struct Font {
    QString name = QStringLiteral("Courier New");
    double size = 10;  // points
    bool bold = false;
    friend bool operator==(const Font&, const Font&) = default;
};

class PrintDocument {
public:
    enum class Kind { Line, Control, Picture };
    struct Op {
        Kind kind = Kind::Line;
        Font font;          // the font in force for this line
        QString text;       // Line: the text (may be empty: an empty line)
        Control control{};  // Control: the function
        QImage picture{};   // Picture: drawn across the printable width
    };

    explicit PrintDocument(QString name = QStringLiteral("Print")) : name_(std::move(name)) {}

    const QString& name() const { return name_; }

    // Page state: applies to the lines printed after it.
    void setFontName(const QString& name) { font_.name = name; }
    void setFontSize(double points) { font_.size = points; }
    void setBold(bool bold) { font_.bold = bold; }
    void setFont(const Font& font) { font_ = font; }
    const Font& font() const { return font_; }
    // Left and right margins of a page printout in twips (1/1440 inch);
    // absent: the printer's own.
    void setSideMarginsTwips(double twips) { sideMarginsTwips_ = twips; }
    std::optional<double> sideMarginsTwips() const { return sideMarginsTwips_; }

    // Prints a line of text (an empty text prints an empty line).
    void printLine(const QString& text = {});
    // Prints the logo stored in the receipt printer: an empty line, then the
    // control function, so the logo heads the printout when it comes first.
    void printStoredLogo();
    // A control-font function (logo, drawers, cuts).
    void printControl(Control control);
    // A picture (a chart) across the printable width, its height in proportion.
    void printPicture(const QImage& picture);

    const std::vector<Op>& ops() const { return ops_; }
    bool isEmpty() const { return ops_.empty(); }

private:
    QString name_;
    Font font_;
    std::optional<double> sideMarginsTwips_;
    std::vector<Op> ops_;
};

// What a printer is handed: a page document, or raw bytes written unchanged.
struct PrintJob {
    QString printer;       // the device name it was printed on
    QString documentName;  // "Print", or the printout's own name
    bool raw = false;
    PrintDocument document;  // when !raw
    QByteArray bytes;        // when raw
};

// Text of the machine's single-byte code page (Windows-1252): raw output and
// the ESC/POS rendering turn each character into one byte of it; characters it
// lacks become "?".
QByteArray toCodePage(const QString& text);

}  // namespace tamzo::printing
