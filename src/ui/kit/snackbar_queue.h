#pragma once

#include "core/messages/resolved_app_message.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// The order and timing of snackbars: one at a time, in the order they were
// asked for. Each one comes in for 1 s, stays 3 s, goes out for 1 s; then
// the next one starts. A tap dismisses the one shown (it goes out at once).
// A message kept until closed stays until it is dismissed; a message asked
// for meanwhile takes its place, and it comes back after the messages
// waiting then.
//
// Time comes from a scheduler (a one-shot "call this in n ms"), QTimer by
// default; tests pass a fake clock.
class SnackbarQueue : public QObject {
    Q_OBJECT

public:
    static constexpr int animationMs = 1000;
    static constexpr int shownMs = 3000;

    enum class Phase { Idle, Entering, Shown, Leaving };
    Q_ENUM(Phase)

    struct Snackbar {
        QString title;
        ResolvedAppMessage message;
        bool operator==(const Snackbar&) const = default;
    };

    using Scheduler = std::function<void(int ms, std::function<void()> callback)>;

    explicit SnackbarQueue(Scheduler scheduler = {}, QObject* parent = nullptr);

    void enqueue(const QString& title, const ResolvedAppMessage& message);
    void dismiss();
    // Takes away the waiting snackbars `drop` picks; the one shown, when it
    // picks it, goes out at once and does not come back.
    void removeIf(const std::function<bool(const Snackbar&)>& drop);
    // Changes the shown snackbar and those waiting in place (their texts
    // after a change of language); order, phase and timing stay.
    void rewrite(const std::function<void(Snackbar&)>& change);

    Phase phase() const { return _phase; }
    std::optional<Snackbar> current() const { return _current; }
    QList<Snackbar> waiting() const { return _waiting; }

Q_SIGNALS:
    // After every change of phase; `snackbar` is the one concerned (for
    // Idle: the one that just left).
    void phaseChanged(SnackbarQueue::Phase phase, const SnackbarQueue::Snackbar& snackbar);

private:
    void startNext();
    void enter(Phase phase, int durationMs);
    void onPhaseTimeout(quint64 generation);

    Scheduler _scheduler;
    QList<Snackbar> _waiting;
    std::optional<Snackbar> _current;
    // The one going out makes way for newer ones and comes back after them.
    bool _comesBack = false;
    Phase _phase = Phase::Idle;
    quint64 _generation = 0;
};
