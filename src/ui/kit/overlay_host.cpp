/*
 * Keeps one layer widget per top-level window and stacks entries in it. Adding or losing an entry
 * ends in updateVisibility, which recomputes the input mask and shows or hides the layer. An event
 * filter on the window keeps the layer sized and on top, and the same filter on each entry
 * refreshes the mask when that entry moves, resizes, shows or hides. Entries are held by weak
 * pointers, so one destroyed elsewhere drops out by itself.
 */
#include "ui/kit/overlay_host.h"

#include <QChildEvent>
#include <QEvent>
#include <QRegion>

namespace {
const char* const fillProperty = "overlayFillsHost";
}

OverlayHost* OverlayHost::install(QWidget* window)
{
    if (window == nullptr) {
        return nullptr;
    }
    window = window->window();
    if (auto* existing = window->findChild<OverlayHost*>(QString(), Qt::FindDirectChildrenOnly)) {
        return existing;
    }
    return new OverlayHost(window);
}

OverlayHost* OverlayHost::of(const QWidget* widget)
{
    if (widget == nullptr) {
        return nullptr;
    }
    if (auto* self = qobject_cast<const OverlayHost*>(widget)) {
        return const_cast<OverlayHost*>(self);
    }
    const QWidget* window = widget->window();
    return window->findChild<OverlayHost*>(QString(), Qt::FindDirectChildrenOnly);
}

OverlayHost::OverlayHost(QWidget* window)
    : QWidget(window)
{
    setObjectName(QStringLiteral("overlayHost"));
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    window->installEventFilter(this);
    followWindow();
    hide();
}

// Inserting an entry again moves it to the top of the list instead of listing it twice. The
// explicit show is needed because changing a widget's parent hides it.
void OverlayHost::insert(QWidget* entry, bool fillHost)
{
    if (entry == nullptr) {
        return;
    }
    entry->setProperty(fillProperty, fillHost);
    entry->setParent(this);
    _entries.removeAll(entry);
    _entries.append(entry);
    if (fillHost) {
        entry->setGeometry(rect());
    }
    entry->installEventFilter(this);
    entry->show();
    entry->raise();
    updateVisibility();
}

void OverlayHost::remove(QWidget* entry)
{
    if (entry == nullptr || !_entries.contains(entry)) {
        return;
    }
    // Taken off the list before hiding, so the mask update that the hide event triggers already
    // leaves it out.
    _entries.removeAll(entry);
    entry->hide();
    entry->deleteLater();
    updateVisibility();
}

bool OverlayHost::contains(const QWidget* entry) const
{
    for (const auto& e : _entries) {
        if (e.data() == entry) {
            return true;
        }
    }
    return false;
}

QList<QWidget*> OverlayHost::entries() const
{
    QList<QWidget*> list;
    for (const auto& e : _entries) {
        if (e) {
            list.append(e.data());
        }
    }
    return list;
}

bool OverlayHost::eventFilter(QObject* watched, QEvent* event)
{
    // An entry that has since moved to another parent still carries this filter, but matches
    // neither branch and is ignored.
    if (watched != parentWidget() && watched->parent() == this) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            updateMask();
            break;
        default:
            break;
        }
        return QWidget::eventFilter(watched, event);
    }
    if (watched == parentWidget()) {
        switch (event->type()) {
        case QEvent::Resize:
            followWindow();
            break;
        case QEvent::ChildAdded:
        case QEvent::ChildPolished:
            // Stay above content the window gets later.
            if (isVisible()) {
                raise();
            }
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Covers entries that leave without remove(): a destroyed one shows up as a null pointer, one
// given another parent still as a live pointer equal to the child. The child is compared by
// address only, as it may be half destroyed by now.
void OverlayHost::childEvent(QChildEvent* event)
{
    QWidget::childEvent(event);
    if (event->removed()) {
        _entries.removeAll(nullptr);
        for (qsizetype i = _entries.size() - 1; i >= 0; --i) {
            if (_entries[i].data() == event->child()) {
                _entries.removeAt(i);
            }
        }
        updateVisibility();
    }
}

void OverlayHost::followWindow()
{
    if (QWidget* window = parentWidget()) {
        setGeometry(window->rect());
    }
    for (const auto& e : _entries) {
        if (e && e->property(fillProperty).toBool()) {
            e->setGeometry(rect());
        }
    }
    // Sent last, so listeners that position their own entries see the layer at its new size.
    Q_EMIT resized(size());
}

void OverlayHost::updateVisibility()
{
    const bool any = !entries().isEmpty();
    // The mask is set before the layer is shown, so it never appears with an outdated input area.
    updateMask();
    setVisible(any);
    if (any) {
        raise();
    }
}

void OverlayHost::updateMask()
{
    // Only the entries take input: a click beside a snackbar reaches the
    // content underneath.
    QRegion region;
    for (QWidget* e : entries()) {
        // isHidden rather than isVisible: while the layer itself is hidden its entries are not
        // visible either, yet they must count here. A 200 by 40 entry at (10, 300) leaves just
        // that rectangle clickable.
        if (!e->isHidden()) {
            region += e->geometry();
        }
    }
    if (region.isEmpty()) {
        clearMask();
    } else {
        setMask(region);
    }
}

#include "moc_overlay_host.cpp"
