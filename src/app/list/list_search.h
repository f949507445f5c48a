#pragma once

#include <QString>

#include <functional>
#include <memory>

class QTimer;

// The search text of a list as it is typed: a change is applied (trimmed,
// unless set to keep it as typed) once the typing has paused for the delay;
// a newer change restarts the wait, and only the last text is applied.
class ListSearch
{
public:
    static constexpr int kDelayMs = 320;

    explicit ListSearch(int delayMs = kDelayMs);
    ~ListSearch();
    ListSearch(const ListSearch&) = delete;
    ListSearch& operator=(const ListSearch&) = delete;

    // The typed text; `apply` gets it after the delay.
    void type(const QString& text, std::function<void(const QString&)> apply);
    // A text waiting for the delay is applied now.
    void flush();
    // A text waiting for the delay is dropped.
    void cancel();
    bool isPending() const;
    int delayMs() const;
    // False: the text is applied as typed, spaces and all.
    void setTrimmed(bool trimmed) { _trimmed = trimmed; }

private:
    std::unique_ptr<QTimer> _timer;
    QString _pending;
    std::function<void(const QString&)> _apply;
    bool _trimmed = true;
};
