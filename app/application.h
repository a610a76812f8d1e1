#pragma once

#include <QApplication>

// The one place where a failure that escaped its handler becomes an error
// box; the program then carries on with its window open.
class Application : public QApplication
{
    Q_OBJECT

public:
    Application(int &argc, char **argv);

    // Answers --help and --version on the terminal, before anything needs a
    // display; true when that was all the program had to do.
    static bool answerWithoutDisplay(int argc, char **argv, int *exitCode);

    bool notify(QObject *receiver, QEvent *event) override;

    // Qt's own translations and the program's, for the system's language.
    void installTranslations();
    // Answers --help and --version and exits; refuses anything else.
    void processCommandLine();

    // Shows the failure being handled (call it inside a catch block) the
    // way every escaped failure is shown.
    static void reportCurrentFailure();
    // Shows a failure's message the same way, in a box titled `title`
    // (what failed); without one, a general title.
    static void reportFailure(const QString &message, const QString &title = QString());
};

// Qt's own libraries are built without exception support, so a failure must
// not unwind through them: their state and objects on the way would be left
// behind. A handler connected through this wrapper has its failures reported
// right where Qt calls it.
template <typename Object>
auto reportingFailures(Object *object, void (Object::*handler)())
{
    return [object, handler] {
        try {
            (object->*handler)();
        } catch (...) {
            Application::reportCurrentFailure();
        }
    };
}
