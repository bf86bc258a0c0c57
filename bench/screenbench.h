#pragma once
// A screen benchmark's run: offscreen (unless QT_QPA_PLATFORM says otherwise),
// its own folder for the configuration and the database, the application
// object, and the touch count of --touches N.

#include "bench/touchbench.h"

#include "core/context.h"
#include "orders/frmmenu.h"
#include "ui/touchbutton.h"

#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>

#include <cstdlib>
#include <memory>

namespace tamzo::bench {

class ScreenRun {
public:
    ScreenRun(int& argc, char** argv, int defaultTouches)
    {
        prepareOffscreen(folder_);
        app_ = std::make_unique<QApplication>(argc, argv);
        touches_ = touchesArgument(argc, argv, defaultTouches);
    }

    int touches() const { return touches_; }
    QString folder() const { return folder_.path(); }
    // A fresh demo restaurant in the run's folder; the run ends (exit 1) when
    // it cannot be made.
    QString demoDatabase() const
    {
        const QString file = folder_.filePath(QStringLiteral("demo.dbx"));
        if (!makeDemoDatabase(file)) std::exit(1);
        return file;
    }

private:
    QTemporaryDir folder_;
    std::unique_ptr<QApplication> app_;
    int touches_ = 0;
};

// The order screen on the database in `file`, the user signed in, the
// category buttons applied and an order started from `start`.
class OrderScreenRun {
public:
    OrderScreenRun(const QString& file, qint64 userId, StartButton start, const QString& caption)
        : context_(db::ConnectionInfo::sqlite(file)), screen_(prepared(context_, userId))
    {
        screen_.applyCategoryButtons(orders::readCategoryButtons(context_.database()));
        screen_.startOrder(start, caption);
        QApplication::processEvents();
    }

    orders::frmMenu& screen() { return screen_; }
    AppContext& context() { return context_; }
    // A control of the screen by the name it gives it.
    ui::TouchButton* button(const QString& name) const { return screen_.findChild<ui::TouchButton*>(name); }

private:
    static AppContext& prepared(AppContext& context, qint64 userId)
    {
        context.current_user_id = userId;
        return context;
    }

    AppContext context_;
    orders::frmMenu screen_;
};

}  // namespace tamzo::bench
