#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

// Waits for the next modal message box, closes it and returns its text
// (empty when none came), so that no test can hang on one.
QString CloseNextMessageBox(int timeoutMs = 5000);

// Watches, for as long as it lives, for modal message boxes and answers
// each one (with the button `answer` picks, or the default one), keeping
// their texts. It never waits itself, so it cannot block whatever event
// loop happens to run its checks.
class TMessageBoxAnswerer : public QObject
{
public:
    explicit TMessageBoxAnswerer(std::function<QString(const QStringList &buttons)> answer = {});
    QStringList Texts() const { return m_texts; }
    QString Text() const { return m_texts.value(0); }
    QStringList Titles() const { return m_titles; }

private:
    void Check();

    std::function<QString(const QStringList &)> m_answer;
    QStringList m_texts;
    QStringList m_titles;
    QTimer m_poll;
};
