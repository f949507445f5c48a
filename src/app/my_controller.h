#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

// The base of every screen controller. A controller holds the screen's
// state in QtCore types and tells its views when to redraw.
//
// Views register a rebuild callback, with or without an id:
//   controller->addView(tableBox, [=] { tableBox->reload(); }, "table");
//   controller->addView(page, [=] { page->rebuild(); });
// `update()` reaches the views registered without an id; `update(ids)`
// reaches only the views registered under one of those ids. Updates are
// delivered after the current frame and coalesced, so a flag the controller
// sets right after asking for an update is still seen by the views. A view
// that is destroyed drops out by itself.
//
// Lifetime: `onInit` runs once when the controller is put into the
// registry, `onClose` once when it is removed from it (or its route leaves
// the navigator's stack). While initialised, the controller follows the
// theme settings: when the theme mode or the language name differs between
// the previous and the current settings, it updates its views and calls
// `onThemeChanged`.
class MyController : public QObject {
    Q_OBJECT

public:
    explicit MyController(QObject* parent = nullptr);
    ~MyController() override;

    // Subclasses that override these call the base first.
    virtual void onInit();
    virtual void onClose();
    // Called after a theme or language change; rebuild views kept by id here.
    virtual void onThemeChanged();

    bool isInitialized() const { return _initialized; }
    bool isClosed() const { return _closed; }

    void addView(QObject* view, std::function<void()> rebuild, const QString& id = {});
    void removeView(QObject* view);

    void update(const QStringList& ids = {});

Q_SIGNALS:
    // Delivered with the coalesced update: `all` for a plain update(), and
    // the ids asked for since the last delivery.
    void viewsUpdated(bool all, const QStringList& ids);

private:
    struct View {
        QPointer<QObject> object;
        std::function<void()> rebuild;
        QString id;
    };

    void deliverUpdates();

    QList<View> _views;
    bool _pendingAll = false;
    QSet<QString> _pendingIds;
    bool _deliveryScheduled = false;
    bool _initialized = false;
    bool _closed = false;
    int _themeListener = 0;
};
