#include "guarded_application.h"

#include <cstdlib>

#include "resource.h"
#include "unexpected_failure.h"

bool guarded_application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        endAfter(std::current_exception(), "handling an event");
    }
}

void guarded_application::endAfter(std::exception_ptr failure, const char* activity) {
    cli::reportFailure(kAppTitle, failure, activity);
    // What failed may have left the window half changed: nothing more of it runs.
    std::_Exit(kFailureStatus);
}
