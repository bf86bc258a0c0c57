#pragma once
// A print document written as text, for operators and tests: each line is
// printed as it stands, except lines that start with "@":
//   @font NAME        font name ("Courier New", "Arial", "Code 39", …)
//   @size POINTS      font size
//   @bold on|off
//   @logo             the printer's stored logo
//   @control G|A|a|F|P  a control-font function
//   @@TEXT            prints "@TEXT"
// and "#" comment lines, which print nothing.

#include "printing/document.h"

#include <optional>

namespace tamzo::printing {

// nullopt with the line number and reason when a directive is not understood.
std::optional<PrintDocument> parseDocumentScript(const QString& text, QString* error = nullptr);

// The test page: every font and size the printouts use, the special
// characters, the three line widths and a bar code.
PrintDocument testPage(const QString& printerName);

}  // namespace tamzo::printing
