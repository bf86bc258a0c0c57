/*
 * Builds a guest check row by row for tests: the setters collect master columns in the order first
 * named, `line()` queues detail rows, and `store()` writes the master row and then each line
 * tagged with its CHECK_ID.
 */
#include "checkbuilder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tamzo::test {

namespace {
// A fatal failure the caller sees with HasFatalFailure().
void failed(const char* what, const QString& message)
{
    // `FAIL()` returns only from this helper, so each caller still returns its own value after
    // calling it.
    FAIL() << what << ": " << message.toStdString();
}
}  // namespace

// Naming a column again replaces its value in place and keeps its first position, so the later
// value wins and the column is written once.
CheckBuilder& CheckBuilder::set(const QString& column, const QVariant& value)
{
    for (auto& field : master_) {
        if (field.first == column) {
            field.second = value;
            return *this;
        }
    }
    master_.emplace_back(column, value);
    return *this;
}

// An invalid `tax` QVariant leaves TAX out, so the table default applies.
CheckBuilder& CheckBuilder::line(const QString& item, const QVariant& price, const QVariant& tax,
                                 const QString& itemType)
{
    db::Fields fields = {{QStringLiteral("ITEM_NAME"), item}, {QStringLiteral("PRICE"), price}};
    if (tax.isValid()) fields.emplace_back(QStringLiteral("TAX"), tax);
    if (!itemType.isEmpty()) fields.emplace_back(QStringLiteral("ITEM_TYPE"), itemType);
    return line(fields);
}

CheckBuilder& CheckBuilder::line(const db::Fields& fields)
{
    lines_.push_back(fields);
    return *this;
}

qint64 CheckBuilder::store()
{
    const QString idColumn = QStringLiteral("CHECK_ID");
    qint64 id = 0;
    bool given = false;
    for (const auto& field : master_) {
        if (field.first == idColumn) {
            id = field.second.toLongLong();
            given = true;
        }
    }
    // When CHECK_ID is given, an empty column name is passed; otherwise CHECK_ID is named and the
    // generated key in `master.key` becomes the id.
    const db::InsertResult master =
        db_.insert(QStringLiteral("GUEST_CHECK_MASTER"), master_, given ? QString() : idColumn);
    if (!master.ok()) {
        failed("storing a guest check", master.status.message);
        return 0;
    }
    if (!given) id = master.key;
    for (const db::Fields& fields : lines_) {
        db::Fields all;
        // A line that names its own CHECK_ID keeps it; otherwise the check's id goes first.
        if (std::none_of(fields.begin(), fields.end(), [&](const auto& f) { return f.first == idColumn; }))
            all.emplace_back(idColumn, id);
        all.insert(all.end(), fields.begin(), fields.end());
        const db::InsertResult line = db_.insert(QStringLiteral("GUEST_CHECK_DETAILS"), all);
        if (!line.ok()) {
            failed("storing a guest check line", line.status.message);
            // The master row and earlier lines stay written; later lines are skipped.
            return id;
        }
    }
    return id;
}

}  // namespace tamzo::test
