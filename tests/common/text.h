#pragma once
// Short spellings for test data.

#include <QtCore/QString>

namespace tamzo::test {

// A text written as UTF-8 in the test's source.
inline QString s(const char* text)
{
    return QString::fromUtf8(text);
}

}  // namespace tamzo::test
