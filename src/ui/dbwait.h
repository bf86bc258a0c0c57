#pragma once
// The notice a terminal shows while it waits for the database server: once
// a wait has lasted half a second, "Waiting for the database…" shows over the
// active window and the screens stay drawn; it goes when the wait ends.
// Installed once by the program (db::setWaitObserver).

class QWidget;

namespace tamzo::ui {

inline constexpr const char* kDatabaseWaitText = "Waiting for the database\u2026";

// Installs the notice as the process's wait observer.
void installDatabaseWaitNotice();
// The notice widget (created on first use); shown while a wait lasts.
QWidget* databaseWaitNotice();

}  // namespace tamzo::ui
