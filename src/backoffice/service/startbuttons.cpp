/*
 * Supplies the start-button editor's list entries and writes a signin::LoginButtonPref into
 * LOGIN_BUTTON_PREF. The save builds one ordered field list: the count, the four shown flags, the
 * font name, then size, bold, italic and caption for buttons 1 to 4. That same list is used either
 * to insert the first row or to update every existing row. Both steps run in one transaction, so
 * the emptiness check and the write go together.
 */
#include "backoffice/service/startbuttons.h"

namespace tamzo::backoffice {

QStringList buttonCountEntries()
{
    return {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")};
}

QStringList fontSizeEntries()
{
    QStringList sizes;
    // 14 through 48 inclusive, 35 entries.
    for (int size = 14; size <= 48; ++size) sizes << QString::number(size);
    return sizes;
}

QStringList fontNameEntries()
{
    return {QStringLiteral("Arial"), QStringLiteral("Tahoma"), QStringLiteral("Verdana")};
}

db::Status saveLoginButtonPref(db::Database& database, const signin::LoginButtonPref& pref)
{
    // shown[0] to shown[3] go to DINEIN, QSERVE, DELIVERY and BAR, in that order.
    db::Fields fields{{QStringLiteral("number_buttons"), pref.number_buttons},
                      {QStringLiteral("DINEIN"), pref.shown[0]},
                      {QStringLiteral("QSERVE"), pref.shown[1]},
                      {QStringLiteral("DELIVERY"), pref.shown[2]},
                      {QStringLiteral("BAR"), pref.shown[3]},
                      {QStringLiteral("FONT_NAME"), pref.fontName}};
    // Column suffixes start at 1: index 0 writes FONT_SIZE_1, FONT_BOLD_1, FONT_ITALIC_1 and
    // CAPTION_1.
    for (size_t i = 0; i < 4; ++i) {
        const QString n = QString::number(i + 1);
        fields.emplace_back(QStringLiteral("FONT_SIZE_") + n, pref.fontSize[i]);
        fields.emplace_back(QStringLiteral("FONT_BOLD_") + n, pref.fontBold[i]);
        fields.emplace_back(QStringLiteral("FONT_ITALIC_") + n, pref.fontItalic[i]);
        fields.emplace_back(QStringLiteral("CAPTION_") + n, pref.captions[i]);
    }
    return database.transaction([&](db::Database& d) {
        const db::Result rows = d.query(QStringLiteral("SELECT ID FROM LOGIN_BUTTON_PREF"));
        if (!rows.ok()) return false;
        if (rows.empty()) return d.insert(QStringLiteral("LOGIN_BUTTON_PREF"), fields).ok();
        // Every row gets the values: the sign-in screens take whichever row
        // comes first, and each of them shows what was saved.
        QString sql = QStringLiteral("UPDATE LOGIN_BUTTON_PREF SET ");
        db::Params values;
        // The SET pairs and the values are appended in the same order, so each ? binds its own
        // field: "number_buttons = ?, DINEIN = ?, ...".
        for (size_t i = 0; i < fields.size(); ++i) {
            if (i > 0) sql += QStringLiteral(", ");
            sql += fields[i].first + QStringLiteral(" = ?");
            values.push_back(fields[i].second);
        }
        return d.exec(sql, values).ok();
    });
}

}  // namespace tamzo::backoffice
