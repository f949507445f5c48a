#pragma once

#include <QObject>

class ThemeCustomizer;

// The page frame's controller: it follows the theme settings while ready,
// and on every change asks the frame to redraw and to close the right
// drawer of the wide arrangement.
class LayoutController : public QObject {
    Q_OBJECT
public:
    explicit LayoutController(QObject* parent = nullptr);
    ~LayoutController() override;

    // Subscribes onChangeTheme to the theme settings.
    void onReady();
    // Ends the subscription.
    void onClose();
    bool isReady() const { return _listener != 0; }

    void onChangeTheme(const ThemeCustomizer& previous, const ThemeCustomizer& current);

Q_SIGNALS:
    void rebuildRequested();
    void closeEndDrawerRequested();

private:
    int _listener = 0;
};
