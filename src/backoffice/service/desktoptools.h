#pragma once
// The desktop's own tools the back office starts: found by their freedesktop
// category in the desktop entries (*.desktop) of the XDG data folders, and
// started as a program with an argument list, never through a shell.

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace tamzo::backoffice {

enum class DesktopTool {
    Calculator,         // category Calculator
    TextEditor,         // category TextEditor
    FileManager,        // category FileManager
    OnScreenKeyboard,   // category Accessibility, with "keyboard" in its name, generic name or keywords
    SystemInformation,  // categories System and Monitor
};

struct ToolCommand {
    QString name;     // the entry's Name
    QString program;  // as its Exec line names it
    QStringList arguments;
};

// An Exec line cut into the program and its arguments as the desktop entry
// rules quote them; field codes (%f, %U, …) are left out and "%%" is "%".
// None for a line that is empty or badly quoted.
std::optional<QStringList> splitExecLine(const QString& exec);

// The command of a desktop entry's text when it is a shown application of the
// tool's category; none otherwise. Whether its program exists is not asked.
std::optional<ToolCommand> toolFromDesktopEntry(const QString& text, DesktopTool tool);

// The XDG data folders, most important first: $XDG_DATA_HOME (else
// ~/.local/share) and $XDG_DATA_DIRS (else /usr/local/share:/usr/share).
QStringList xdgDataFolders();

// The first entry for the tool under <folder>/applications of the folders in
// order (entries in a folder by name; an entry's id found first hides the
// same id further on) whose program (and TryExec) can be found.
std::optional<ToolCommand> findDesktopTool(DesktopTool tool, const QStringList& dataFolders = xdgDataFolders());

// Starts the command detached; false when it could not be started.
bool startDesktopTool(const ToolCommand& command);

}  // namespace tamzo::backoffice
