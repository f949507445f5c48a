#pragma once

#include "core/messages/app_message_sink.h"
#include "ui/kit/snackbar_queue.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

class SnackbarView;
class QPropertyAnimation;

// Shows AppTooltipNotifier's messages as snackbars in a window's overlay,
// one after another (SnackbarQueue decides order and timing), fading each
// in and out over the animation time. A tap on a snackbar dismisses it.
//
// A message raised while another window of the program is open (a dialog,
// modal or not, a preview window, whoever its parent) would be drawn under
// that window: it floats instead in a frameless window of its own above
// them, at the same place over the main window, and stays there when they
// close. A window opened while a message is shown lifts the message out of
// the overlay into such a window, or raises it above the new window.
class SnackbarPresenter : public QObject, public AppMessageSink {
    Q_OBJECT

public:
    explicit SnackbarPresenter(QWidget* window, SnackbarQueue::Scheduler scheduler = {}, QObject* parent = nullptr);
    ~SnackbarPresenter() override;

    // Makes a presenter for the window (owned by it) the host of
    // AppTooltipNotifier; it leaves that place when the window goes.
    static SnackbarPresenter* install(QWidget* window);

    void showAppMessage(const QString& title, const ResolvedAppMessage& message) override;

    SnackbarQueue* queue() const { return _queue; }
    SnackbarView* currentView() const { return _view.data(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // True when a window of the program other than the main window (and
    // other than menus, tooltips and the message itself) is shown.
    bool windowOpenOverMain() const;
    // Moves the message into a window of its own above the others.
    void floatView();
    // After a window was shown: the message floats above it.
    void keepAboveWindows();
    void placeFloating();
    void dropView();
    void onPhaseChanged(SnackbarQueue::Phase phase, const SnackbarQueue::Snackbar& snackbar);
    void fadeTo(double opacity, int ms);

    QPointer<QWidget> _window;
    SnackbarQueue* _queue;
    QPointer<SnackbarView> _view;
    QPointer<QPropertyAnimation> _animation;
};
