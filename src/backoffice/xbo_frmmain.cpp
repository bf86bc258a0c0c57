/*
 * Runs the back-office main window: a side bar of grouped buttons and a menu bar built from entry
 * lists, beside an MDI area of screens. Each bar button and menu action calls openEntry with a
 * key. A key with a registered command runs it (shell actions, tools, help, tips, designer); any
 * other key goes to openScreen. openScreen reuses an open child whose object name matches the
 * entry, or builds one from a registered factory or a placeholder, wraps it in a ChildFrame and
 * tells it through the key's shown hook. ChildFrame closes its frame when its window is destroyed,
 * finishes as a dialog or hides itself. closeEvent refuses to close while any child stays visible.
 */
#include "backoffice/xbo_frmmain.h"

#include "backoffice/service/entries.h"
#include "backoffice/service/shelldata.h"
#include "backoffice/service/terminalmessage.h"
#include "backoffice/shellwindows.h"
#include "resources/pictures.h"
#include "ui/skins.h"
#include "ui/widgets.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtCore/QUrl>
#include <QtGui/QCloseEvent>
#include <QtGui/QDesktopServices>
#include <QtGui/QPixmap>
#include <QtGui/QScreen>
#include <QtWidgets/QDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolBox>
#include <QtWidgets/QVBoxLayout>

#include <cmath>
#include <cstdio>

namespace tamzo::backoffice {

namespace frmmain_detail {

// Design positions are given in twips, 15 to a pixel.
int pixels(int twips)
{
    // For example, 2500 twips / 15 = 166.67, which lround rounds to 167; 300 twips gives 20.
    return static_cast<int>(std::lround(twips / 15.0));
}

// A child window's frame: it closes with its window, however the window
// closes itself (its own button, a dialog's answer, being deleted).
class ChildFrame : public QMdiSubWindow {
public:
    using QMdiSubWindow::QMdiSubWindow;
    // The window is deleted with the frame: it no longer speaks to it then.
    ~ChildFrame() override
    {
        // closing_ makes eventFilter and closeLater ignore the teardown. Disconnecting stops the
        // window's signals, such as destroyed, from reaching this half-destroyed frame.
        closing_ = true;
        if (QWidget* window = widget()) disconnect(window, nullptr, this, nullptr);
    }
    ChildFrame(const ChildFrame&) = delete;
    ChildFrame& operator=(const ChildFrame&) = delete;

    void adopt(QWidget* window)
    {
        // After setWidget, eventFilter below sees the window's Hide events. With WA_DeleteOnClose,
        // closing the frame deletes it together with the window.
        setWidget(window);
        setAttribute(Qt::WA_DeleteOnClose);
        connect(window, &QObject::destroyed, this, [this] { closeLater(); });
        if (auto* dialog = qobject_cast<QDialog*>(window))
            connect(dialog, &QDialog::finished, this, [this] { closeLater(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A window that hid itself (closed) and is not merely minimised.
        if (watched == widget() && event->type() == QEvent::Hide && !closing_) {
            QPointer<QWidget> window = widget();
            QMetaObject::invokeMethod(
                this,
                [this, window] {
                    if (window && window->isHidden() && !isMinimized() && !isShaded()) closeLater();
                },
                Qt::QueuedConnection);
        }
        return QMdiSubWindow::eventFilter(watched, event);
    }

    void closeEvent(QCloseEvent* event) override
    {
        // Set before the base close so that hides during the close queue no second close. It is
        // cleared again if the close was refused, for example by the window's own closeEvent, so
        // later hides still work.
        closing_ = true;
        QMdiSubWindow::closeEvent(event);
        if (!event->isAccepted()) closing_ = false;
    }

private:
    void closeLater()
    {
        // The close is queued so that it runs after the current signal or event handler returns.
        // Because this frame is the call's context, the call is dropped if the frame is destroyed
        // first.
        if (closing_) return;
        QMetaObject::invokeMethod(
            this, [this] { close(); }, Qt::QueuedConnection);
    }

    bool closing_ = false;
};

// The object name of a side-bar item's button.
QString barButtonName(const QString& key)
{
    QString name = QStringLiteral("bar_");
    // Every character that is not a letter or digit becomes '_': the key "tip.of-day" gives
    // "bar_tip_of_day".
    for (const QChar c : key) name += c.isLetterOrNumber() ? c : u'_';
    return name;
}

QString toolKey(DesktopTool tool)
{
    switch (tool) {
    case DesktopTool::Calculator: return keys::calculator.toString();
    case DesktopTool::TextEditor: return keys::textEditor.toString();
    case DesktopTool::FileManager: return keys::fileManager.toString();
    case DesktopTool::OnScreenKeyboard: return keys::onScreenKeyboard.toString();
    // SystemInformation has no menu key and yields an empty string; it is not in kMenuTools, so
    // findTools never asks for it.
    case DesktopTool::SystemInformation: break;
    }
    return {};
}

// The tools that get a menu command and that findTools searches for.
constexpr DesktopTool kMenuTools[] = {DesktopTool::Calculator, DesktopTool::TextEditor, DesktopTool::FileManager,
                                      DesktopTool::OnScreenKeyboard};

// Child windows side by side (columns) or one above another (rows).
void tile(QMdiArea* area, bool columns)
{
    QList<QMdiSubWindow*> shown;
    // Only visible, non-minimised frames share the space. showNormal lets a maximised frame be
    // resized. Integer division leaves the remainder empty: 1000 px over 3 columns gives 333 px
    // each at x 0, 333 and 666.
    for (QMdiSubWindow* w : area->subWindowList())
        if (w->isVisible() && !w->isMinimized()) shown << w;
    if (shown.isEmpty()) return;
    const QRect space = area->viewport()->rect();
    const int n = static_cast<int>(shown.size());
    for (int i = 0; i < n; ++i) {
        shown[i]->showNormal();
        if (columns) {
            const int w = space.width() / n;
            shown[i]->setGeometry(i * w, 0, w, space.height());
        } else {
            const int h = space.height() / n;
            shown[i]->setGeometry(0, i * h, space.width(), h);
        }
    }
}

// Minimised child windows in a row along the bottom.
void arrangeIcons(QMdiArea* area)
{
    int x = 0;
    const int bottom = area->viewport()->height();
    // Minimised frames go left to right in subWindowList order, each resting on the viewport's
    // bottom; x grows by each frame's width without wrapping.
    for (QMdiSubWindow* w : area->subWindowList()) {
        if (!w->isMinimized()) continue;
        w->move(x, bottom - w->height());
        x += w->width();
    }
}

}  // namespace frmmain_detail

xBO_frmMain::xBO_frmMain(AppContext& context, QWidget* parent) : QMainWindow(parent), context_(context)
{
    using namespace frmmain_detail;
    setObjectName(QStringLiteral("xBO_frmMain"));
    setWindowTitle(QStringLiteral("Back Office"));
    setFont(QFont(ui::sansFamily(), 10));
    // Child frames carry no icon of their own (not the toolkit's).
    QPixmap blank(16, 16);
    blank.fill(Qt::transparent);
    childIcon_ = QIcon(blank);

    auto* centre = new QWidget(this);
    auto* row = new QHBoxLayout(centre);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The side bar must exist before it is added to the row.
    buildSideBar();
    row->addWidget(button_bar);
    mdiArea_ = new QMdiArea(centre);
    mdiArea_->setObjectName(QStringLiteral("mdiArea"));
    mdiArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea_->setBackground(ui::palette::background);
    row->addWidget(mdiArea_, 1);
    setCentralWidget(centre);
    // The menus must be built before setToolFinder below, because findTools enables tool actions
    // by looking them up in actions_.
    buildMenus();

    // The shell's own windows and actions.
    commands_.insert(keys::exit.toString(), [this] {
        exitCommand();
        return nullptr;
    });
    commands_.insert(keys::cascade.toString(), [this] {
        mdiArea_->cascadeSubWindows();
        return nullptr;
    });
    commands_.insert(keys::tileHorizontal.toString(), [this] {
        tile(mdiArea_, false);
        return nullptr;
    });
    commands_.insert(keys::tileVertical.toString(), [this] {
        tile(mdiArea_, true);
        return nullptr;
    });
    commands_.insert(keys::arrangeIcons.toString(), [this] {
        arrangeIcons(mdiArea_);
        return nullptr;
    });
    for (const DesktopTool tool : kMenuTools)
        commands_.insert(toolKey(tool), [this, tool] {
            startTool(tool);
            return nullptr;
        });
    commands_.insert(keys::help.toString(), [this] {
        openHelp();
        return nullptr;
    });
    commands_.insert(keys::showTips.toString(), [this] {
        showStartupTips();
        return child(QStringLiteral("xBO_frmTips"));
    });
    commands_.insert(keys::seatingChartDesigner.toString(), [this] {
        openDesigner();
        return child(QStringLiteral("xBO_frmTableSetup"));
    });
    commands_.insert(keys::callerId.toString(), [this] {
        // When a caller-ID opener is set, it is used and no window is returned; otherwise the
        // registered screen opens.
        if (callerIdOpener_) {
            callerIdOpener_();
            return static_cast<QWidget*>(nullptr);
        }
        return openScreen(keys::callerId.toString());
    });
    commands_.insert(keys::quickview.toString(), [this] {
        // An already open reminder is refreshed before openScreen brings it forward; a new one is
        // not refreshed.
        QWidget* open = child(QStringLiteral("xBO_frmReminder"));
        if (auto* quickview = qobject_cast<xBO_frmReminder*>(open)) quickview->refresh();
        return openScreen(keys::quickview.toString());
    });
    // This key also has a command, and openEntry checks commands first; that command reaches this
    // factory through openScreen.
    registerScreen(keys::quickview.toString(), [this] { return new xBO_frmReminder(context_); });
    registerScreen(keys::systemInformation.toString(), [] { return new xBO_frmSystemInfo; });
    registerScreen(keys::sendMessage.toString(),
                   [this] { return new xBO_frmSendMessage(messagePort(context_.config())); });
    registerScreen(keys::about.toString(), [this] {
        // These lambdas read toolFinder_ and toolStarter_ when they are called, so a later
        // setToolFinder or starter change reaches the about window.
        return new xBO_frmAbout([this](DesktopTool tool) { return toolFinder_ ? toolFinder_(tool) : std::nullopt; },
                                [this](const ToolCommand& c) { return toolStarter_ && toolStarter_(c); });
    });

    toolStarter_ = startDesktopTool;
    // setToolFinder runs findTools at once, which enables or disables the tool menu actions.
    setToolFinder([](DesktopTool tool) { return findDesktopTool(tool); });

    QSize size(1024, 740);
    // The default 1024x740 shrinks to the screen's available area: with 1280x720 available, the
    // window gets 1024x720.
    if (QScreen* s = screen()) size = size.boundedTo(s->availableGeometry().size());
    resize(size);
}

xBO_frmMain::~xBO_frmMain() = default;

void xBO_frmMain::buildMenus()
{
    // fill is a std::function so that it can call itself for submenus. It captures by reference
    // and is used only inside buildMenus.
    const std::function<void(QMenu*, const std::vector<MenuEntry>&)> fill = [&](QMenu* menu,
                                                                                const std::vector<MenuEntry>& entries) {
        for (const MenuEntry& e : entries) {
            switch (e.kind) {
            case MenuEntry::Kind::Separator: menu->addSeparator(); break;
            case MenuEntry::Kind::Submenu: fill(menu->addMenu(e.caption), e.entries); break;
            // An entry with no action appears greyed out and does nothing.
            case MenuEntry::Kind::NoAction: menu->addAction(e.caption)->setEnabled(false); break;
            case MenuEntry::Kind::Action: {
                QAction* a = menu->addAction(e.caption);
                a->setObjectName(QStringLiteral("mnu_") + e.key);
                if (!e.shortcut.isEmpty()) a->setShortcut(QKeySequence(e.shortcut, QKeySequence::PortableText));
                const QString key = e.key;
                // The key is copied so that the action keeps it after the entry list is gone;
                // actions_ lets findTools find this action by key.
                connect(a, &QAction::triggered, this, [this, key] { openEntry(key); });
                actions_.insert(key, a);
                break;
            }
            }
        }
    };
    for (const Menu& m : menuBarMenus()) fill(QMainWindow::menuBar()->addMenu(m.caption), m.entries);
}

void xBO_frmMain::buildSideBar()
{
    using namespace frmmain_detail;
    button_bar = new QToolBox(this);
    button_bar->setObjectName(QStringLiteral("button_bar"));
    button_bar->setFixedWidth(200);
    // The bar's pages lie in scroll areas of the tool box: the pages, their
    // scroll areas and the items are drawn dark with light captions.
    button_bar->setStyleSheet(
        QStringLiteral("QToolBox, QToolBox QScrollArea, QToolBox QWidget#barPage { background: %1; }"
                       "QToolBox::tab { background: %2; color: %3; font-weight: bold;"
                       " padding-left: 6px; }"
                       "QToolBox::tab:selected { background: %5; color: %6; }"
                       "QPushButton { color: %3; background: transparent; border: none;"
                       " text-align: left; padding: 6px 16px; }"
                       "QPushButton:hover { background: %4; }"
                       "QPushButton:pressed { background: %5; color: %6; }")
            .arg(ui::palette::panelDark.name(), ui::palette::header.name(), ui::palette::textOnDark.name(),
                 ui::palette::rule.name(), ui::palette::accent.name(), ui::palette::text.name()));
    for (const BarGroup& group : sideBarGroups()) {
        auto* page = new QWidget(button_bar);
        // This object name matches the QWidget#barPage selector in the style sheet.
        page->setObjectName(QStringLiteral("barPage"));
        auto* column = new QVBoxLayout(page);
        column->setContentsMargins(0, 4, 0, 4);
        column->setSpacing(0);
        for (const BarItem& item : group.items) {
            auto* b = new QPushButton(item.caption, page);
            b->setObjectName(barButtonName(item.key));
            b->setCursor(Qt::PointingHandCursor);
            b->setToolTip(item.toolTip);
            b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            b->setMinimumHeight(34);
            b->setProperty("key", item.key);
            const QString key = item.key;
            connect(b, &QPushButton::clicked, this, [this, key] { openEntry(key); });
            column->addWidget(b);
        }
        // The stretch keeps the buttons packed at the top of each page.
        column->addStretch(1);
        const int index = button_bar->addItem(page, group.caption);
        button_bar->setItemToolTip(index, group.toolTip);
    }
}

void xBO_frmMain::registerScreen(const QString& key, ScreenFactory factory, ScreenShown shown)
{
    factories_[key] = std::move(factory);
    // Without a new hook, an earlier hook for this key is removed rather than kept.
    if (shown)
        shown_[key] = std::move(shown);
    else
        shown_.remove(key);
}

void xBO_frmMain::openShell()
{
    // The shell is always brought forward; the load step below runs only on the first call.
    showNormal();
    raise();
    activateWindow();
    if (loaded_) return;
    loaded_ = true;
    // The load step: a table that cannot be read shows no tips.
    if (readTipStatus(context_.database()).value_or(false)) openTips();
    openEntry(keys::quickview.toString());
}

QWidget* xBO_frmMain::openEntry(const QString& key)
{
    // Commands take precedence over screens registered under the same key.
    if (const auto it = commands_.constFind(key); it != commands_.cend()) return (*it)();
    return openScreen(key);
}

QWidget* xBO_frmMain::child(const QString& objectName) const
{
    // This is a linear search for the first frame whose window has this object name, so two keys
    // whose entries share an object name share one window.
    for (QMdiSubWindow* frame : mdiArea_->subWindowList())
        if (frame->widget() && frame->widget()->objectName() == objectName) return frame->widget();
    return nullptr;
}

QWidget* xBO_frmMain::showChild(QWidget* window, std::optional<QPoint> at)
{
    // The new frame takes the window, and addSubWindow places the frame in the area; the position
    // is set before show.
    auto* frame = new frmmain_detail::ChildFrame;
    frame->adopt(window);
    frame->setWindowIcon(childIcon_);
    mdiArea_->addSubWindow(frame);
    if (at) frame->move(*at);
    frame->show();
    mdiArea_->setActiveSubWindow(frame);
    return window;
}

QWidget* xBO_frmMain::openScreen(const QString& key)
{
    using namespace frmmain_detail;
    const ScreenEntry* entry = findScreen(key);
    // An unknown key is reported on stderr and opens nothing.
    if (!entry) {
        std::fprintf(stderr, "tamzo: the back office has no screen for \"%s\"\n", qPrintable(key));
        return nullptr;
    }
    // What the window is told each time the key brings it up: its own hook,
    // or, for a placeholder, the report it stands for.
    const auto tell = [this, key](QWidget* window) {
        if (const auto hook = shown_.constFind(key); hook != shown_.cend()) {
            (*hook)(window);
            return;
        }
        const ReportEntry* report = findReport(key);
        if (auto* placeholder = qobject_cast<xBO_frmPlaceholder*>(window); placeholder && report)
            placeholder->setDetail(report->heading.trimmed());
    };
    if (QWidget* open = child(entry->objectName)) {
        // A reused window is restored if minimised, made active and told again, every time its key
        // is used.
        auto* frame = qobject_cast<QMdiSubWindow*>(open->parentWidget());
        if (frame && frame->isMinimized()) frame->showNormal();
        mdiArea_->setActiveSubWindow(frame);
        tell(open);
        return open;
    }
    QWidget* window = nullptr;
    if (const auto factory = factories_.constFind(key); factory != factories_.cend())
        window = (*factory)();
    else
        window = new xBO_frmPlaceholder(entry->objectName, entry->caption);
    // A screen that cannot be made is left out.
    if (!window) return nullptr;
    // The entry's object name is set over whatever the factory used, so child() finds this window
    // the next time.
    window->setObjectName(entry->objectName);
    std::optional<QPoint> at;
    // Quickview opens at (167,167), system information and send-message at the origin, and about
    // at (7,7); any other screen opens where the area places it.
    if (key == keys::quickview) at = QPoint(pixels(2500), pixels(2500));
    if (key == keys::systemInformation || key == keys::sendMessage) at = QPoint(0, 0);
    if (key == keys::about) at = QPoint(pixels(100), pixels(100));
    showChild(window, at);
    tell(window);
    return window;
}

QWidget* xBO_frmMain::openTips()
{
    using namespace frmmain_detail;
    // An open tips window is only made active, not moved.
    if (QWidget* open = child(QStringLiteral("xBO_frmTips"))) {
        mdiArea_->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(open->parentWidget()));
        return open;
    }
    auto* tips = new xBO_frmTips(context_);
    showChild(tips);
    // 300 twips from the top, centred in the part of the shell beside the side bar.
    auto* frame = qobject_cast<QMdiSubWindow*>(tips->parentWidget());
    // For example, a 1024-px shell, a 200-px bar and a 400-px frame give 512 - (100 + 200) = 212.
    // A negative result is clamped to 0, and the top is 20 px.
    const int left = width() / 2 - (button_bar->width() / 2 + frame->width() / 2);
    frame->move(std::max(0, left), pixels(300));
    return tips;
}

void xBO_frmMain::showStartupTips()
{
    // The optional equals false only when a value was read and is false, so a failed read writes
    // nothing and the tips still open.
    if (readTipStatus(context_.database()) == false) writeTipStatus(context_.database(), true);
    openTips();
}

void xBO_frmMain::openDesigner()
{
    using namespace frmmain_detail;
    // The screen height is taken as 600 when the window has no screen.
    const int screenHeight = screen() ? screen()->geometry().height() : 600;
    setUpdatesEnabled(false);
    // A maximised or full-screen window would not take the new height, so it is made normal first;
    // the shell keeps its width.
    if (isMaximized() || isFullScreen()) showNormal();
    resize(width(), pixels(designerShellHeightTwips(screenHeight)));
    setUpdatesEnabled(true);
    openScreen(keys::seatingChartDesigner.toString());
}

void xBO_frmMain::setToolFinder(ToolFinder finder)
{
    // Replacing the finder searches again immediately, so the tool menu reflects it.
    toolFinder_ = std::move(finder);
    findTools();
}

void xBO_frmMain::findTools()
{
    using namespace frmmain_detail;
    tools_.clear();
    for (const DesktopTool tool : kMenuTools) {
        const auto command = toolFinder_ ? toolFinder_(tool) : std::nullopt;
        if (command) tools_.insert(static_cast<int>(tool), *command);
        // An action is enabled only when its tool was found, so with no finder every tool action
        // is disabled.
        if (QAction* a = action(toolKey(tool))) a->setEnabled(command.has_value());
    }
}

void xBO_frmMain::startTool(DesktopTool tool)
{
    const auto it = tools_.constFind(static_cast<int>(tool));
    // A tool that findTools did not find starts nothing and shows nothing.
    if (it == tools_.cend()) return;
    if (!toolStarter_ || !toolStarter_(*it))
        ui::showMessage(this, QStringLiteral("%1 could not be started.").arg(it->name), windowTitle(),
                        ui::MessageIcon::Warning);
}

void xBO_frmMain::openHelp()
{
    // The help lies in the share folder beside the pictures: share/tamzo/help.
    const QString images = resources::imagesFolder();
    // For example, "/opt/x/share/tamzo/images" becomes "/opt/x/share/tamzo/help/index.html". An
    // empty images folder skips straight to the message.
    const QString index =
        images.isEmpty() ? QString() : QDir::cleanPath(QDir(images).filePath(QStringLiteral("../help/index.html")));
    if (!index.isEmpty() && QFileInfo(index).isFile() && QDesktopServices::openUrl(QUrl::fromLocalFile(index))) return;
    ui::showMessage(this,
                    QStringLiteral("An error has occurred while opening the help file for Tamzo POS\r"
                                   "Or the help file 'help.chm' not found in the program directory.\r"
                                   "Please make sure that the help file 'help.chm' is there is the program directory."),
                    QStringLiteral("Address Book - Error"), ui::MessageIcon::Critical);
}

void xBO_frmMain::exitCommand()
{
    // Exit closes only the active child when there is one; the shell closes only when no child is
    // active.
    if (QMdiSubWindow* current = mdiArea_->currentSubWindow()) {
        current->close();
        return;
    }
    close();
}

void xBO_frmMain::closeEvent(QCloseEvent* event)
{
    // Every back-office screen closes with the shell; one that refuses keeps
    // the shell open.
    mdiArea_->closeAllSubWindows();
    for (QMdiSubWindow* frame : mdiArea_->subWindowList()) {
        if (frame->isVisible()) {
            event->ignore();
            return;
        }
    }
    QMainWindow::closeEvent(event);
    emit closed();
}

}  // namespace tamzo::backoffice
