/*
 * Collects update requests between frames and delivers them to the registered views in one pass.
 * update() only records what was asked and posts a delivery; deliverUpdates takes that record,
 * calls the matching rebuild callbacks and then emits viewsUpdated. The theme listener added in
 * onInit feeds the same path.
 */
#include "app/my_controller.h"

#include "app/frame_scheduler.h"
#include "core/storage/theme_customizer.h"

#include <QLoggingCategory>

#include <exception>

Q_LOGGING_CATEGORY(lcMyController, "morlan.controllers.views")

MyController::MyController(QObject* parent)
    : QObject(parent)
{
}

MyController::~MyController()
{
    // A non-zero handle means onClose has not removed the listener; its callback captures this, so
    // it must not outlive the controller.
    if (_themeListener != 0) {
        ThemeCustomizer::removeListener(_themeListener);
    }
}

void MyController::onInit()
{
    if (_initialized) {
        return;
    }
    _initialized = true;
    _themeListener = ThemeCustomizer::addListener(this,
        [this](const ThemeCustomizer& previous, const ThemeCustomizer& current) {
            if (previous.theme == current.theme
                && previous.language.languageName == current.language.languageName) {
                return;
            }
            update();
            onThemeChanged();
        });
}

void MyController::onClose()
{
    if (_closed) {
        return;
    }
    _closed = true;
    if (_themeListener != 0) {
        ThemeCustomizer::removeListener(_themeListener);
        _themeListener = 0;
    }
}

void MyController::onThemeChanged()
{
}

void MyController::addView(QObject* view, std::function<void()> rebuild, const QString& id)
{
    if (view == nullptr || !rebuild) {
        return;
    }
    _views.append(View{view, std::move(rebuild), id});
}

void MyController::removeView(QObject* view)
{
    _views.removeIf([view](const View& v) { return v.object == view; });
}

void MyController::update(const QStringList& ids)
{
    if (ids.isEmpty()) {
        _pendingAll = true;
    } else {
        for (const QString& id : ids) {
            _pendingIds.insert(id);
        }
    }
    if (!_deliveryScheduled) {
        // Further calls before the delivery only add to the record: update({"a"}) and then
        // update({"b"}) give one pass with both ids.
        _deliveryScheduled = true;
        FrameScheduler::postFrame(this, [this] { deliverUpdates(); });
    }
}

void MyController::deliverUpdates()
{
    // Reset before any rebuild runs, so an update() made inside a rebuild posts a new delivery.
    _deliveryScheduled = false;
    const bool all = _pendingAll;
    const QSet<QString> ids = std::exchange(_pendingIds, {});
    _pendingAll = false;

    _views.removeIf([](const View& v) { return v.object.isNull(); });
    // A rebuild may add or remove views: walk a copy.
    const QList<View> views = _views;
    for (const View& v : views) {
        // An earlier rebuild in this pass may have destroyed this view.
        if (v.object.isNull()) {
            continue;
        }
        const bool reached = v.id.isEmpty() ? all : ids.contains(v.id);
        if (reached) {
            // An exception from one view is logged here, so the remaining views and the signal
            // still get their turn.
            try {
                v.rebuild();
            } catch (const std::exception& e) {
                qCWarning(lcMyController) << "rebuilding a view failed:" << e.what();
            } catch (...) {
                qCWarning(lcMyController) << "rebuilding a view failed";
            }
        }
    }
    // QSet has no fixed order; sorting gives the signal's receivers a stable list.
    QStringList idList(ids.begin(), ids.end());
    idList.sort();
    Q_EMIT viewsUpdated(all, idList);
}

#include "moc_my_controller.cpp"
