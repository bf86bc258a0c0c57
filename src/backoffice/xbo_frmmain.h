#pragma once
// The back office's main window "Back Office": a multi-document window whose
// screens open inside it as child windows, reached through the menu bar and
// the side bar `button_bar`. Every item is dispatched on its key (see
// service/entries.h). A screen already open is raised, not opened again; a
// screen this version does not have opens a named placeholder. Opening the
// shell shows the tip of the day (when the tips are on) and Quickview.
//
//     auto* shell = new backoffice::xBO_frmMain(context, signInScreen);
//     backoffice::registerBuiltScreens(*shell, context, printing);
//     shell->openShell();

#include "backoffice/service/desktoptools.h"
#include "core/context.h"

#include <QtCore/QHash>
#include <QtGui/QIcon>
#include <QtWidgets/QMainWindow>

#include <functional>
#include <optional>

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QToolBox;

namespace tamzo::backoffice {

class xBO_frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit xBO_frmMain(AppContext& context, QWidget* parent = nullptr);
    ~xBO_frmMain() override;

    // Makes the screen a key opens; the shell gives it the key's object name
    // and shows it as a child window. shown, when given, runs every time the
    // key opens or raises its window (a report window is told which report
    // to make, the new-item window its heading).
    using ScreenFactory = std::function<QWidget*()>;
    using ScreenShown = std::function<void(QWidget* window)>;
    void registerScreen(const QString& key, ScreenFactory factory, ScreenShown shown = {});
    // The caller-ID window lives outside the shell (one per program).
    void setCallerIdOpener(std::function<void()> opener) { callerIdOpener_ = std::move(opener); }

    // Shows the shell; the first time, its load step runs: the tip window
    // when the tips are on, then Quickview.
    void openShell();
    // Dispatches a key as its side-bar item or menu entry does; returns the
    // child window shown or raised, or null for an action without one.
    QWidget* openEntry(const QString& key);
    // The child window of that object name, or null.
    QWidget* child(const QString& objectName) const;
    QMdiArea* mdiArea() const { return mdiArea_; }
    // The action of a menu entry's key (null when no menu has it).
    QAction* action(const QString& key) const { return actions_.value(key); }

    // The desktop's tools: how they are found and started (tests put their
    // own). Setting the finder looks for every tool again and enables the
    // entries of those found.
    using ToolFinder = std::function<std::optional<ToolCommand>(DesktopTool)>;
    using ToolStarter = std::function<bool(const ToolCommand&)>;
    void setToolFinder(ToolFinder finder);
    void setToolStarter(ToolStarter starter) { toolStarter_ = std::move(starter); }

    // "E&xit" (Ctrl+Q): closes the current child window, or the shell when
    // there is none.
    void exitCommand();

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void buildSideBar();
    QWidget* showChild(QWidget* window, std::optional<QPoint> at = std::nullopt);
    QWidget* openScreen(const QString& key);
    QWidget* openTips();
    void showStartupTips();
    void openDesigner();
    void startTool(DesktopTool tool);
    void openHelp();
    void findTools();

    AppContext& context_;
    QToolBox* button_bar = nullptr;
    QMdiArea* mdiArea_ = nullptr;
    QHash<QString, QAction*> actions_;
    QHash<QString, ScreenFactory> factories_;
    QHash<QString, ScreenShown> shown_;
    QHash<QString, std::function<QWidget*()>> commands_;
    std::function<void()> callerIdOpener_;
    ToolFinder toolFinder_;
    ToolStarter toolStarter_;
    QHash<int, ToolCommand> tools_;
    QIcon childIcon_;
    bool loaded_ = false;
};

}  // namespace tamzo::backoffice
