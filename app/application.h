#pragma once

#include <QApplication>

// The one place where a failure that escaped its handler becomes an error
// box; the program then carries on with its window open.
class TApplication : public QApplication
{
    Q_OBJECT

public:
    TApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // Shows a failure the way every escaped failure is shown.
    static void ShowFailure(const QString &message);
};
