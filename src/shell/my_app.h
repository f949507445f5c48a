#pragma once

#include <QPointer>
#include <QWidget>

class AppNotifier;
class Navigator;
class SnackbarPresenter;

// The application root: the main window titled "Морлан" with the
// navigator's page host, starting at "/". A window smaller than the
// minimum viewport (400 x 300 landscape, 300 x 400 portrait) lays its pages
// out at the minimum and scales them down to fit, anchored top left.
class MyApp : public QWidget {
    Q_OBJECT
public:
    explicit MyApp(QWidget* parent = nullptr);
    ~MyApp() override;

    Navigator* navigator() const { return _navigator; }
    AppNotifier* notifier() const { return _notifier; }
    // The widget the pages are laid out in (the viewport fallback's target).
    QWidget* pageHost() const;
    bool isScaled() const { return _scaled; }

Q_SIGNALS:
    // After the first frame of the window has been painted.
    void firstFramePainted();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyViewport();
    void markFirstFrame();

    AppNotifier* _notifier = nullptr;
    Navigator* _navigator = nullptr;
    SnackbarPresenter* _snackbars = nullptr;
    QWidget* _stage = nullptr;
    bool _scaled = false;
    bool _firstFrameSeen = false;
};
