#pragma once

// Answers a modal dialog of the settings window from a timer, so that no test waits on a real
// modal loop.

#include <QApplication>
#include <QObject>
#include <QTimer>

#include <functional>

// Runs answer on the first modal widget of type T that comes up while it lives.
template <typename T>
class WhenUp : public QObject {
public:
    explicit WhenUp(std::function<void(T*)> answer)
        : m_Answer(std::move(answer))
    {
        connect(&m_Timer, &QTimer::timeout, this, [this] {
            if (auto* widget = qobject_cast<T*>(QApplication::activeModalWidget())) {
                m_Timer.stop();
                ++seen;
                m_Answer(widget);
            }
        });
        m_Timer.start(5);
    }
    int seen = 0;

private:
    std::function<void(T*)> m_Answer;
    QTimer m_Timer;
};
