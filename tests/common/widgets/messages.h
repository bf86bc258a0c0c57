#pragma once
// The message boxes of the screen tests: the test program installs one
// recorder on the application, so every box a screen opens is recorded and
// answered (Yes unless a test sets another answer) instead of shown.

#include "ui/widgets.h"

namespace tamzo::test {

// The recorder the test program installed on the application.
ui::MessageRecorder& messages();

// While it lives, message boxes are shown as the program shows them (the
// application's recorder is taken off and put back afterwards).
class ShownMessages {
public:
    ShownMessages();
    ~ShownMessages();
    ShownMessages(const ShownMessages&) = delete;
    ShownMessages& operator=(const ShownMessages&) = delete;

private:
    ui::MessageSink* installed_;
};

}  // namespace tamzo::test
