#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

// The overlay layer of a window: a transparent widget stacked above the
// window's content, covering it, that holds popups, veils and snackbars.
// It is hidden while it holds nothing, and takes input only where it has
// entries, so the content underneath gets every other click. Entries are stacked in insertion order (the last on top).
//
// Entries marked to fill the host (veils, full-window layers) follow the
// window's size; others are positioned by their owners, which hear about
// size changes through `resized`.
class OverlayHost : public QWidget {
    Q_OBJECT

public:
    // Creates the overlay of a window (or returns the one it has).
    static OverlayHost* install(QWidget* window);
    // The overlay of the window that holds `widget`, or nullptr.
    static OverlayHost* of(const QWidget* widget);

    // Takes ownership of the entry and shows it above the others.
    void insert(QWidget* entry, bool fillHost = false);
    // Removes the entry and destroys it after the current event.
    void remove(QWidget* entry);
    bool contains(const QWidget* entry) const;
    QList<QWidget*> entries() const;

Q_SIGNALS:
    void resized(const QSize& size);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void childEvent(QChildEvent* event) override;

private:
    explicit OverlayHost(QWidget* window);
    void followWindow();
    void updateVisibility();
    void updateMask();

    QList<QPointer<QWidget>> _entries;
};
