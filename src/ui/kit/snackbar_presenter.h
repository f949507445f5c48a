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
// After a change of language the message shown and those waiting are in the
// new language: their titles, and their texts where the message says how to
// make them again (ResolvedAppMessage::retranslate).
//
// A message raised while another window of the program is open (a dialog,
// modal or not, a preview window, whoever its parent) would be drawn under
// that window: it floats instead in a frameless window of its own, at the
// same place over the main window, that belongs to the window in front (so
// that its modality does not block the message and window managers keep it
// above that window). When that window closes the message goes with the
// next one in front, or floats over the main window alone. A window opened
// while a message is shown lifts the message out of the overlay, or moves
// it to the new window.
class SnackbarPresenter : public QObject, public AppMessageSink {
    Q_OBJECT

public:
    explicit SnackbarPresenter(QWidget* window, SnackbarQueue::Scheduler scheduler = {}, QObject* parent = nullptr);
    ~SnackbarPresenter() override;

    // Makes a presenter for the window (owned by it) the host of
    // AppTooltipNotifier; it leaves that place when the window goes.
    static SnackbarPresenter* install(QWidget* window);

    void showAppMessage(const QString& title, const ResolvedAppMessage& message) override;
    void dropMessages(const std::function<bool(const ResolvedAppMessage&)>& ended) override;

    SnackbarQueue* queue() const { return _queue; }
    SnackbarView* currentView() const { return _view.data(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A window of the program other than the main window (and other than
    // menus, tooltips and the message itself), shown.
    bool isOverMain(const QWidget* window) const;
    // The window in front over the main window (the active one, else the
    // modal one, else the one opened last from another), leaving out
    // `leaving`; null when none is open.
    QWidget* frontWindow(const QWidget* leaving = nullptr) const;
    // Moves the message into a window of its own, one of `over` (of the main
    // window when null), above it.
    void floatView(QWidget* over);
    // After a window was shown: the message floats above the window in
    // front.
    void keepAboveWindows(QPointer<QWidget> shown);
    void placeFloating();
    void dropView();
    void onPhaseChanged(SnackbarQueue::Phase phase, const SnackbarQueue::Snackbar& snackbar);
    void fadeTo(double opacity, int ms);
    // The shown message and those waiting in the language of that code.
    void retranslate(const QString& languageCode);

    QPointer<QWidget> _window;
    SnackbarQueue* _queue;
    QPointer<SnackbarView> _view;
    QPointer<QPropertyAnimation> _animation;
    int _languageListener = 0;
};
