#include "application.h"

#include "app/startup.h"

#include <QCommandLineParser>
#include <QMessageBox>

#include <cstdio>
#include <exception>

namespace {

// Qt draws the focus ring only once the keyboard has moved the focus; a
// person who starts from the keyboard must see at once where it is, in the
// window and in every dialog.
class FocusShown : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            if (widget->isWindow())
                widget->setAttribute(Qt::WA_KeyboardFocusChange);
        }
        return false;
    }
};

void describeCommandLine(QCommandLineParser &parser)
{
    parser.setApplicationDescription(
        Application::tr("Prints diffraction gratings: pages of evenly spaced vertical lines, one printer dot wide, "
                         "at 100, 150 or 200 lines per inch."));
    parser.addHelpOption();
    parser.addVersionOption();
}

} // namespace

bool Application::answerWithoutDisplay(int argc, char **argv, int *exitCode)
{
    // Nothing to answer without arguments: the window starts without
    // making and tearing down an application and its translations first.
    if (argc < 2)
        return false;
    QCoreApplication terminal(argc, argv);
    nameProgram();
    loadTranslations(terminal);
    QCommandLineParser parser;
    describeCommandLine(parser);
    // Anything else, Qt's own window options included, is for the window's
    // application to judge.
    parser.parse(QCoreApplication::arguments());
    const bool help = parser.isSet(QStringLiteral("help"));
    if (help || parser.isSet(QStringLiteral("version"))) {
        const QString answer = help ? parser.helpText()
                                    : QStringLiteral("%1 %2\n").arg(QCoreApplication::applicationName(),
                                                                    QCoreApplication::applicationVersion());
        std::fputs(qPrintable(answer), stdout);
        *exitCode = 0;
        return true;
    }
    return false;
}

Application::Application(int &argc, char **argv)
    : QApplication(argc, argv)
{
    nameProgram();
    setDesktopFileName(QStringLiteral("org.tamsorin.DiffractionGrating"));
    installEventFilter(new FocusShown(this));
}

void Application::installTranslations()
{
    loadTranslations(*this);
    setApplicationDisplayName(tr("Diffraction Grating Printer"));
}

void Application::processCommandLine()
{
    QCommandLineParser parser;
    describeCommandLine(parser);
    parser.process(*this);
    if (!parser.positionalArguments().isEmpty()) {
        std::fprintf(stderr, "%s\n",
                     qPrintable(tr("%1 takes no arguments; try --help.").arg(applicationName())));
        std::exit(1);
    }
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        reportCurrentFailure();
    }
    return true;
}

void Application::reportCurrentFailure()
{
    QString message;
    try {
        throw;
    } catch (const std::exception &e) {
        message = QString::fromStdString(e.what());
    } catch (...) {
        message = tr("An unexpected error occurred.");
    }
    reportFailure(message);
}

void Application::reportFailure(const QString &message, const QString &title)
{
    QMessageBox::critical(activeWindow(), title.isEmpty() ? tr("Error") : title, message);
}
