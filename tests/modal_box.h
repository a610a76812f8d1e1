#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

// Waits for the next modal message box, closes it and returns its text
// (empty when none came), so that no test can hang on one.
QString closeNextMessageBox(int timeoutMs = 5000);

// Watches, for as long as it lives, for modal message boxes and answers
// each one (with the button `answer` picks, or the default one), keeping
// their texts. It never waits itself, so it cannot block whatever event
// loop happens to run its checks.
class MessageBoxAnswerer : public QObject
{
public:
    explicit MessageBoxAnswerer(std::function<QString(const QStringList &buttons)> answer = {});
    QStringList texts() const { return m_texts; }
    QString text() const { return m_texts.value(0); }
    QStringList titles() const { return m_titles; }

private:
    void check();

    std::function<QString(const QStringList &)> m_answer;
    QStringList m_texts;
    QStringList m_titles;
    QTimer m_poll;
};
