/*
 * Closes modal message boxes in two ways. closeNextMessageBox polls from the caller and runs
 * events between looks; MessageBoxAnswerer looks from a 10 ms timer, so it acts only while some
 * event loop runs, such as the box's own.
 */
#include "modal_box.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QAbstractButton>
#include <QPushButton>
#include <QTest>

QString closeNextMessageBox(int timeoutMs)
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

MessageBoxAnswerer::MessageBoxAnswerer(std::function<QString(const QStringList &buttons)> answer)
    : m_answer(std::move(answer))
{
    connect(&m_poll, &QTimer::timeout, this, &MessageBoxAnswerer::check);
    m_poll.start(10);
}

void MessageBoxAnswerer::check()
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box || !box->isVisible())
        return;
    m_texts << box->text();
    m_titles << box->windowTitle();
    QStringList names;
    for (QAbstractButton *button : box->buttons())
        names << button->objectName();
    const QString wanted = m_answer ? m_answer(names) : QString();
    for (QAbstractButton *button : box->buttons()) {
        // A button without an object name has an empty one, so an empty answer must not be
        // matched; it falls through to the default button, or to Ok where there is none.
        if (!wanted.isEmpty() && button->objectName() == wanted) {
            button->click();
            return;
        }
    }
    if (box->defaultButton())
        box->defaultButton()->click();
    else
        box->done(QMessageBox::Ok);
}
