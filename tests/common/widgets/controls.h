#pragma once
// Reaching a window's controls the way a person finds them: by the object
// name the screen gives each one. The screens keep their controls private.

#include <QtCore/QObject>
#include <QtCore/QString>

#include <gtest/gtest.h>

namespace tamzo::test {

// The control named `name` under `root`, of type T; the test fails (and gets
// null) when there is none of that name and type.
template <class T>
T* control(const QObject& root, const char* name)
{
    T* found = root.findChild<T*>(QString::fromLatin1(name));
    if (!found) ADD_FAILURE() << "no control named " << name << " in " << root.objectName().toStdString();
    return found;
}

}  // namespace tamzo::test
