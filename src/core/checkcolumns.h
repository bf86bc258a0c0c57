#pragma once
// The columns of a guest check line, in the order the guest-check list
// creates them; only the first two are visible. The order screen's model of a
// check and the list on the screens number them the same way.

namespace tamzo {

enum CheckColumn {
    ITEM_NAME,
    ITEM_PRICE,
    ITEM_TAX,
    ITEM_TYPE,
    ITEM_ID,
    BOUND_ITEM,
    TAKE_OUT,
    TAX_RATE,
    ROUTE_CLASS,    // "8": "PIZZA", "BAR", "MISC", "DELIVERY" or empty
    ROUTE_PRINTER,  // "9": PRINTER_SETTINGS.PRINTER_ID for "BAR" and "MISC" lines
    COLUMN_10,      // "10": never filled
    ColumnCount
};

}  // namespace tamzo
