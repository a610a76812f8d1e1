#include "modal_box.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTest>

QString CloseNextMessageBox(int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            const QString text = box->text();
            box->done(QMessageBox::Ok);
            return text;
        }
        QTest::qWait(10);
    }
    return QString();
}
