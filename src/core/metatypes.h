#pragma once
// Which kinds of value a QVariant holding a number can have.

#include <QtCore/QMetaType>

namespace tamzo {

// Whole numbers of every width, signed or not.
constexpr bool isIntegerType(int typeId)
{
    switch (typeId) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort: return true;
    default: return false;
    }
}

// Whole numbers and floating point.
constexpr bool isNumericType(int typeId)
{
    return isIntegerType(typeId) || typeId == QMetaType::Double || typeId == QMetaType::Float;
}

}  // namespace tamzo
