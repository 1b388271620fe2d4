#pragma once

#include <QApplication>

#include <exception>

// Brimlow's application object. An exception that no handler caught (the memory ran out)
// must not unwind through Qt: it ends the program here, with the program's name and what
// it was doing on standard error, and a failure status.
class guarded_application final : public QApplication {
  public:
    // The status the program ends with then.
    static constexpr int kFailureStatus = 1;

    guarded_application(int& argc, char** argv) : QApplication(argc, argv) {}

    bool notify(QObject* receiver, QEvent* event) override;

    // Reports failure, naming activity when it names none itself, and ends the program.
    [[noreturn]] static void endAfter(std::exception_ptr failure, const char* activity);
};
