#include "signin/startup.h"

#include "core/terminal_settings.h"

#include "backoffice/screens.h"
#include "backoffice/service/terminalmessage.h"
#include "backoffice/shellwindows.h"
#include "backoffice/xbo_frmmain.h"
#include "callerid/frmcallerid.h"
#include "core/context.h"
#include "core/db/location.h"
#include "manager/frmmanager.h"
#include "orders/frmmenu.h"
#include "payment/frmquickpay.h"
#include "payment/frmsettle.h"
#include "payment/frmsplit.h"
#include "payment/frmvoidslip.h"
#include "payment/service/cardclient.h"
#include "printing/printers.h"
#include "receipts/frmprintreceipt.h"
#include "resources/pictures.h"
#include "signin/frmstart.h"
#include "signin/service/signin.h"
#include "ui/dbwait.h"
#include "ui/skins.h"
#include "ui/widgets.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtCore/QProcess>
#include <QtCore/QThread>
#include <QtGui/QPainter>
#include <QtGui/QScreen>
#include <QtNetwork/QLocalServer>
#include <QtNetwork/QLocalSocket>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QProgressBar>

#include <unistd.h>
#include <cstdio>

namespace tamzo::signin {

namespace startup_detail {

// The name of this machine's one-instance marker (per user).
QString instanceName()
{
    return QStringLiteral("TAMZO_MUTEX-%1").arg(getuid());
}

// The message a second start sends the running one: show the caller-ID
// window; any other asks for the sign-in screen.
constexpr char kShowCallerId[] = "caller-id\n";

// Sends a message to the TAMZO running on this machine; false when none runs.
bool tellRunningInstance(const QByteArray& message)
{
    QLocalSocket other;
    other.connectToServer(instanceName());
    if (!other.waitForConnected(500)) return false;
    other.write(message);
    other.waitForBytesWritten(1000);
    other.disconnectFromServer();
    return true;
}

// The caller-ID window shown over everything (made when there is none).
void showCallerIdWindow(QPointer<callerid::xBO_frmCallerID>& window, const ConfigStore& config)
{
    if (!window) {
        window = new callerid::xBO_frmCallerID(config);
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    window->showNormal();
    window->raise();
    window->activateWindow();
}

void repaint()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Optional trace of the start-up's moments (TAMZO_STARTUP_TRACE=1): the time
// from process start to the sign-in screen is measured with it.
void trace(const QElapsedTimer& since, const char* step)
{
    static const bool on = qEnvironmentVariableIntValue("TAMZO_STARTUP_TRACE") != 0;
    if (on) std::fprintf(stderr, "tamzo-startup %lld ms %s\n", static_cast<long long>(since.elapsed()), step);
}

}  // namespace startup_detail

QString serverDatabaseMissingText()
{
    return QStringLiteral(
        "Your server database is not available.\rPlease contact support for assistance.\rPOS will now exit.");
}

QString terminalDatabaseMissingText()
{
    const QString rule(67, u'-');
    return QStringList{QStringLiteral("Your server database is not available."),
                       QString(),
                       rule,
                       QStringLiteral("     Additional Info: This terminal cannot find the server."),
                       QStringLiteral("               Please verify that the server is online."),
                       QStringLiteral("           If necessary, run the setup program again."),
                       rule,
                       QString(),
                       QStringLiteral("                      Tamzo POS will now exit.")}
        .join(u'\r');
}

QString paymentProcessorList(const ConfigStore& config)
{
    return payment::readCardSettings(config).processorList();
}

frmSplash::frmSplash(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    setFixedSize(520, 320);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ui::palette::background);
    setPalette(pal);

    auto* logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("picSplash"));
    logo->setPixmap(QPixmap::fromImage(resources::drawLogo(true)));
    logo->setAlignment(Qt::AlignCenter);
    logo->setGeometry(60, 40, 400, 120);

    lblStatus = new QLabel(QStringLiteral("Loading POS v.3.2......."), this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setGeometry(40, 200, 440, 28);
    lblStatus->setStyleSheet(QStringLiteral("color: white; font-size: 14px;"));
    Progress1 = new QProgressBar(this);
    Progress1->setObjectName(QStringLiteral("Progress1"));
    Progress1->setRange(0, 100);
    Progress1->setValue(0);
    Progress1->setTextVisible(false);
    Progress1->setGeometry(40, 236, 440, 18);
    Progress1->setStyleSheet(
        QStringLiteral("QProgressBar { background: #2b3a4d; border: 1px solid #8fa3b8; border-radius: 6px; }"
                       "QProgressBar::chunk { background: #f08a24; border-radius: 5px; }"));
    auto* lblResolution = new QLabel(
        QStringLiteral("Please set your screen resolution to 800x600 pixels to view this program correctly."), this);
    lblResolution->setObjectName(QStringLiteral("lblResolution"));
    lblResolution->setGeometry(40, 268, 440, 40);
    lblResolution->setWordWrap(true);
    lblResolution->setStyleSheet(QStringLiteral("color: #8fa3b8; font-size: 11px;"));
    // Shown when the screen is not the 800 pixels wide the screens are drawn for.
    lblResolution->setVisible(QGuiApplication::primaryScreen() &&
                              QGuiApplication::primaryScreen()->size().width() != 800);
}

void frmSplash::advance(int by)
{
    if (Progress1->value() + by <= 100) Progress1->setValue(Progress1->value() + by);
}

void frmSplash::status(const QString& text, const QColor& colour)
{
    lblStatus->setText(text);
    lblStatus->setStyleSheet(QStringLiteral("color: %1; font-size: 14px;")
                                 .arg(colour == Qt::black ? QStringLiteral("white") : colour.name()));
}

bool shutDownComputer(bool restart, QString* error)
{
    QProcess p;
    p.start(QStringLiteral("systemctl"), {restart ? QStringLiteral("reboot") : QStringLiteral("poweroff")});
    if (!p.waitForStarted(5000)) {
        if (error) *error = QStringLiteral("systemctl cannot be started: %1").arg(p.errorString());
        return false;
    }
    p.waitForFinished(30000);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        if (error) *error = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
        return false;
    }
    return true;
}

int runPointOfSale(int argc, char** argv)
{
    using namespace startup_detail;
    QElapsedTimer since;
    since.start();
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("TAMZO"));
    QFont font(ui::sansFamily(), 11);
    app.setFont(font);
    ui::installDatabaseWaitNotice();
    trace(since, "application");

    const ConfigStore config;
    // Card-payment settings.
    const payment::CardSettings cards = payment::readCardSettings(config);
    const QString merchant = cards.merchantId;
    const QString processors = cards.processorList();

    // Where the database lies; the two checks that stop the program.
    const TerminalSettings machine = TerminalSettings::read(config);
    const QString role = machine.dbRole;
    const db::ConnectionInfo info = db::configuredConnection(config);
    bool available = true;
    if (info.engine == db::Engine::SQLite) {
        available = QFileInfo::exists(info.path);
    } else {
        db::Database probe(info);
        available = probe.open().ok;
    }
    // Automation (tests, kiosks without anyone to press OK): message boxes are
    // answered at once and written to standard error.
    const bool automation = qEnvironmentVariableIntValue("TAMZO_AUTOMATION") != 0;
    ui::MessageRecorder automationMessages;
    if (automation) ui::installMessageSink(&app, &automationMessages);
    if (!available) {
        ui::showMessage(nullptr, role == u"0" ? serverDatabaseMissingText() : terminalDatabaseMissingText(),
                        kCriticalTitle.toString(), ui::MessageIcon::Critical);
        if (automation)
            for (const auto& m : automationMessages.messages())
                std::fprintf(stderr, "message: %s\n%s\n", qPrintable(m.title), qPrintable(m.text));
        return 1;
    }

    AppContext context(info, config);
    context.payment_merchant_id = merchant;
    context.payment_processor_list = processors;
    context.current_user_id = 0;
    {
        bool ok = false;
        const int digits = config.readText(kPosKey.toString(), QStringLiteral("MAX AMOUNT DIGITS")).toInt(&ok);
        if (ok && digits >= 1 && digits <= kMaxAmountWholeDigitsLimit) context.max_amount_whole_digits = digits;
    }

    frmSplash splash;
    if (auto* s = QGuiApplication::primaryScreen()) splash.move(s->geometry().center() - splash.rect().center());
    splash.show();
    splash.advance(5);
    repaint();
    trace(since, "splash");

    // One instance per machine: a second start brings the first to the front.
    if (tellRunningInstance("raise\n")) return 0;
    QLocalServer instance;
    QLocalServer::removeServer(instanceName());
    instance.listen(instanceName());

    // Every check, slip and report of this terminal carries this name.
    context.current_terminal_id = terminalName(machine.touchScreenId);

    splash.status(QStringLiteral("Initializing Database Provider..."));
    repaint();
    splash.advance(5);

    splash.status(QStringLiteral("Retrieving Startup Data. Please Wait..."), tamzo::ui::palette::splashStatus);
    orders::frmMenu orderScreen(context);
    orderScreen.hide();
    splash.status(QStringLiteral("Loading Menu Buttons..."));
    repaint();
    for (int i = 1; i <= 5; ++i) {
        splash.advance(1);
        splash.status(QStringLiteral("Loading Menu Buttons(%1)...").arg(i));
        repaint();
    }
    splash.status(QStringLiteral("Initializing Color Classes..."));
    repaint();
    int counter = 0;
    // The modifier and item buttons and the panels as start-up leaves them.
    orderScreen.prepareButtons();
    for (int i = 0; i < 25; ++i) {
        ++counter;
        splash.advance(1);
        splash.status(QStringLiteral("Initializing Color Classes %1%...").arg(counter));
    }
    repaint();
    for (int i = 0; i < 20; ++i) {
        ++counter;
        splash.advance(1);
        splash.status(QStringLiteral("Initializing Color Classes %1%...").arg(counter));
    }
    repaint();
    // Category buttons from MENU_CATEGORIES; rows after the fifteenth change nothing.
    const auto categories = orders::readCategoryButtons(context.database());
    orderScreen.applyCategoryButtons(categories);
    for (size_t i = 0; i < categories.size(); ++i) {
        splash.advance(1);
        ++counter;
        splash.status(QStringLiteral("Querying Menu Database %1%...").arg(counter));
    }
    repaint();
    splash.advance(1);
    trace(since, "categories");
    splash.advance(1);
    splash.advance(10);
    splash.advance(10);
    repaint();
    splash.status(QStringLiteral("Loading Registry Settings 100%..."));
    repaint();

    // Printouts go on a thread of their own; waiting jobs are sent again.
    printing::Printing printing(config);
    printing.startBackgroundDelivery();

    orderScreen.setPrinting(&printing);
    // A quick-serve check is paid the moment it is stored.
    orderScreen.setQuickPay([&](qint64 checkId) {
        auto* pay = new payment::frmQuickPay(context, printing, &orderScreen);
        pay->load_check_data(checkId);
        pay->showModal();
    });

    frmStart signIn(context, printing, &orderScreen);
    // The caller-ID window: made hidden at start-up where the unit is
    // connected to this terminal, shown when a second start asks for it.
    QPointer<callerid::xBO_frmCallerID> callerIdWindow;
    if (callerid::readClientSettings(config).unitConnected) {
        callerIdWindow = new callerid::xBO_frmCallerID(config);
        callerIdWindow->setAttribute(Qt::WA_DeleteOnClose);
    }
    // The back office: one window, owned by the sign-in screen, raised when
    // it is open already; its caller-ID item shows the window above.
    QPointer<backoffice::xBO_frmMain> backOffice;
    const auto openBackOffice = [&] {
        if (!backOffice) {
            backOffice = new backoffice::xBO_frmMain(context, &signIn);
            backOffice->setWindowFlag(Qt::Window);
            backOffice->setAttribute(Qt::WA_DeleteOnClose);
            backoffice::registerBuiltScreens(*backOffice, context, printing);
            backOffice->setCallerIdOpener([&] { showCallerIdWindow(callerIdWindow, config); });
        }
        backOffice->openShell();
        return true;
    };
    // Messages other terminals send are shown as they come.
    backoffice::MessageReceiver terminalMessages;
    if (!terminalMessages.listen(QHostAddress::Any, backoffice::messagePort(config)))
        std::fprintf(stderr, "tamzo: %s\n", qPrintable(terminalMessages.errorString()));
    QObject::connect(&terminalMessages, &backoffice::MessageReceiver::received, &signIn,
                     [](const backoffice::TerminalMessage& m) { backoffice::showTerminalMessage(m); });
    // The order-type start buttons open the order screen for a new order; the
    // recall button opens it on the open-check list.
    signIn.setScreenOpener([&](StartButton button) {
        if (button == StartButton::Recall) {
            orderScreen.startRecall();
            return true;
        }
        // The screens of the other buttons are windows of their own, not
        // modal, and delete themselves when they close; voids is modal.
        const auto open = [](ui::Screen* screen) {
            screen->setAttribute(Qt::WA_DeleteOnClose);
            screen->setWindowFlag(Qt::Window);
            screen->showScreen();
            return true;
        };
        switch (button) {
        case StartButton::BackOffice: return openBackOffice();
        case StartButton::Manager: {
            auto* manager = new manager::frmManager(context, printing);
            QObject::connect(manager, &manager::frmManager::quitRequested, qApp, &QCoreApplication::quit);
            return open(manager);
        }
        case StartButton::SplitCheck: return open(new payment::frmSplit(context, printing));
        case StartButton::CashOut: return open(new payment::frmSettle(context, printing));
        case StartButton::Duplicate: return open(new receipts::frmPrintReceipt(context, printing));
        case StartButton::VoidSlip: (new payment::frmVoidSlip(context, printing))->showModal(); return true;
        default: break;
        }
        if (!isOrderTypeButton(button)) return false;
        orderScreen.startOrder(button, signIn.startCaption(button),
                               get_user_name(context.database(), context.current_user_id));
        return true;
    });
    QObject::connect(&instance, &QLocalServer::newConnection, &signIn, [&] {
        while (QLocalSocket* s = instance.nextPendingConnection()) {
            QObject::connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            const auto answer = [&, s] {
                if (!s->canReadLine()) return;
                if (s->readLine() == kShowCallerId) {
                    showCallerIdWindow(callerIdWindow, config);
                    return;
                }
                signIn.showNormal();
                signIn.raise();
                signIn.activateWindow();
            };
            QObject::connect(s, &QLocalSocket::readyRead, &signIn, answer);
            answer();
        }
    });
    repaint();
    // The splash may be asked to stay a moment (demonstrations, screenshots).
    const int hold = qEnvironmentVariableIntValue("TAMZO_SPLASH_MIN_MS");
    while (since.elapsed() < hold) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(20);
    }
    splash.close();
    signIn.showScreen();
    repaint();
    trace(since, "sign-in screen shown");
    if (qEnvironmentVariableIntValue("TAMZO_EXIT_AFTER_STARTUP") != 0) {
        delete callerIdWindow;
        return 0;
    }
    const int status = app.exec();
    // Its settings are saved and its port closed.
    delete callerIdWindow;
    return status;
}

int runCallerIdWindow(int argc, char** argv)
{
    using namespace startup_detail;
    if (tellRunningInstance(kShowCallerId)) return 0;
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("TAMZO"));
    app.setFont(QFont(ui::sansFamily(), 11));
    const ConfigStore config;
    QPointer<callerid::xBO_frmCallerID> window;
    showCallerIdWindow(window, config);
    if (qEnvironmentVariableIntValue("TAMZO_EXIT_AFTER_STARTUP") != 0) {
        delete window;
        return 0;
    }
    return app.exec();
}

}  // namespace tamzo::signin
