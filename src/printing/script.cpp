/*
 * Turns the operator script format into a PrintDocument and builds the fixed test page.
 * parseDocumentScript reads the text one line at a time: plain lines go to printLine, and each
 * directive is applied to the document where it stands, so the order in the script is the order of
 * the document's steps. The first directive it cannot take ends the parse with no document at all.
 * testPage builds its document directly with the same document calls and the centre and expand
 * helpers from layout.
 */
#include "printing/script.h"

#include "printing/layout.h"

#include <QtCore/QDateTime>
#include <QtCore/QStringList>

namespace tamzo::printing {

std::optional<PrintDocument> parseDocumentScript(const QString& text, QString* error)
{
    PrintDocument doc;
    QStringList lines = text.split(u'\n');
    // After the split, a script that ends in a newline leaves an empty last piece; dropping it
    // keeps a final blank line from being printed, while empty lines inside the script still print
    // as blank lines.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        // Chopping one trailing carriage return lets scripts saved with CRLF endings parse the
        // same as LF ones.
        if (line.endsWith(u'\r')) line.chop(1);
        auto refuse = [&](const QString& why) -> std::optional<PrintDocument> {
            // i + 1 makes the reported number 1-based, counted over the text as given, comment
            // lines included.
            if (error) *error = QStringLiteral("line %1: %2").arg(i + 1).arg(why);
            return std::nullopt;
        };
        if (line.startsWith(u'#')) continue;
        // This is checked before the single '@' test: "@@total" prints "@total", because mid(1)
        // drops only the first '@'.
        if (line.startsWith(QStringLiteral("@@"))) {
            doc.printLine(line.mid(1));
            continue;
        }
        if (!line.startsWith(u'@')) {
            doc.printLine(line);
            continue;
        }
        const qsizetype space = line.indexOf(u' ');
        // Only the word is lowercased, so "@Bold on" is taken but "@bold ON" is refused. "@size
        // 12" gives word "size" and arg "12"; "@logo" has no space, so the word is "logo" and arg
        // is empty.
        const QString word = (space < 0 ? line.mid(1) : line.mid(1, space - 1)).toLower();
        const QString arg = space < 0 ? QString() : line.mid(space + 1).trimmed();
        if (word == u"font" && !arg.isEmpty()) {
            doc.setFontName(arg);
        } else if (word == u"size") {
            bool ok = false;
            const double size = arg.toDouble(&ok);
            // Unparsable sizes such as "12pt" and any size outside (0, 200] end the parse.
            if (!ok || size <= 0 || size > 200) return refuse(QStringLiteral("\"%1\" is not a font size").arg(arg));
            doc.setFontSize(size);
        } else if (word == u"bold" && (arg == u"on" || arg == u"off")) {
            doc.setBold(arg == u"on");
        } else if (word == u"logo" && arg.isEmpty()) {
            doc.printStoredLogo();
        } else if (word == u"control" && arg.size() == 1 && QStringLiteral("GAaFP").contains(arg[0])) {
            doc.printControl(static_cast<Control>(arg[0].toLatin1()));
        } else {
            return refuse(QStringLiteral("\"%1\" is not understood").arg(line));
        }
    }
    return doc;
}

PrintDocument testPage(const QString& printerName)
{
    PrintDocument doc(QStringLiteral("Test Page"));
    doc.setFont({QStringLiteral("Courier New"), 10, true});
    doc.printLine(center_line(QStringLiteral("TAMZO TEST PAGE")));
    doc.printLine(center_line(printerName));
    doc.printLine(center_line(QDateTime::currentDateTime().toString(QStringLiteral("MMM d yyyy, h:mm ap"))));
    doc.printLine(center_line(QString(30, u'_')));
    doc.printLine(center_line(QString(30, QChar(0xAF))));
    doc.printLine(QStringLiteral("0123456789012345678901234567890123"));
    doc.printLine(expand_line(QStringLiteral("  Burger"), QStringLiteral("12.50 ")));
    doc.printLine(
        expand_line(QStringLiteral("  ") + QChar(0xBD) + QStringLiteral(" Pepperoni"), QStringLiteral("1.25 ")));
    doc.printLine(expand_line(QStringLiteral("  ") + QChar(0xBC) + QStringLiteral(" Olives"), QStringLiteral("0.50 ")));
    doc.printLine(QChar(0xBA) + QStringLiteral("Special characters: ") + QChar(0xAF) + QChar(0xBA) + QChar(0xBC) +
                  QChar(0xBD));
    // Each size labels itself through arg(double), so 8.0 prints as "Courier New 8 pt".
    for (const double size : {8.0, 9.0, 10.0, 12.0, 15.0, 18.0, 24.0}) {
        doc.setFontSize(size);
        doc.printLine(QStringLiteral("Courier New %1 pt").arg(size));
    }
    doc.setFont({QStringLiteral("Arial"), 14, true});
    doc.printLine(QStringLiteral("      Pay This Amount: $12.50"));
    doc.setFont({QStringLiteral("Courier New"), 10, false});
    doc.printLine(QStringLiteral("Regular weight, 34 columns wide"));
    doc.setFont({QStringLiteral("Courier New"), 9, true});
    // The remote-header and report widths are printed with the 9 pt and 8 pt fonts set just before
    // them.
    doc.printLine(center_line(QStringLiteral("REMOTE HEADER 35"), LineWidth::RemoteHeader));
    doc.printLine(expand_line(QStringLiteral("Server: Sam C."), QStringLiteral("Table: 12"), LineWidth::RemoteHeader));
    doc.setFont({QStringLiteral("Courier New"), 8, true});
    doc.printLine(expand_line(QStringLiteral(" REPORT LINE 40"), QStringLiteral("$1,234.50"), LineWidth::Report));
    doc.setFont({QStringLiteral("Code 39"), 14, true});
    // Under the "Code 39" font, the ESC/POS renderer sends the text between the asterisks as
    // bar-code data.
    doc.printLine(QStringLiteral("    *1234*"));
    doc.setFont({QStringLiteral("Courier New"), 10, true});
    doc.printLine();
    doc.printLine(center_line(QStringLiteral("*** END OF TEST ***")));
    return doc;
}

}  // namespace tamzo::printing
