/*
 * Shows one of four views in a single layout: a progress ring, a failed state with retry, an empty
 * text or the scrolling role rows. The setters for roles, loading and failure change the stored
 * state and call build(), which clears the layout and tests for the views in that order. A click
 * on a row runs toggle(), which only reports a new set through onChanged. The check marks move
 * when the owner passes a set to setSelectedBits, which updates the existing boxes without a
 * rebuild.
 */
#include "ui/kit/acl_roles_selector_box.h"

#include "core/i18n/text_keys.h"
#include "ui/kit/kit_load_failed.h"
#include "ui/kit/kit_progress_ring.h"
#include "ui/kit/my_text.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QColor kSlate = QColor::fromRgba(0xFF4A6078);

// One role: the check box, the caption and the muted description; a click
// anywhere on the row toggles it.
class RoleRow : public QWidget
{
public:
    RoleRow(const QString& title, const QString& subtitle, bool checked, std::function<void()> onToggle)
        : _onToggle(std::move(onToggle))
    {
        setCursor(Qt::PointingHandCursor);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 2, 12, 2);
        row->setSpacing(10);
        _box = new QCheckBox;
        _box->setChecked(checked);
        _box->setFixedSize(18, 18);
        // The click goes to the row, not the box. The box therefore never flips itself and shows
        // only what setChecked was given.
        _box->setAttribute(Qt::WA_TransparentForMouseEvents);
        _box->setFocusPolicy(Qt::NoFocus);
        _box->installEventFilter(this);
        row->addWidget(_box, 0, Qt::AlignVCenter);
        auto* texts = new QVBoxLayout;
        texts->setContentsMargins(0, 4, 0, 4);
        texts->setSpacing(1);
        texts->addWidget(MyText::data(title, MyTextType::bodySmall));
        MyText* sub = MyText::data(subtitle, MyTextType::bodySmall);
        sub->setMuted(true);
        texts->addWidget(sub);
        row->addLayout(texts, 1);
    }

    QCheckBox* box() const { return _box; }

protected:
    // The box drawn in the kit's look: a transparent square with a 1.5 px
    // border and, when checked, a check mark in the primary colour.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != _box || event->type() != QEvent::Paint) {
            return QWidget::eventFilter(watched, event);
        }
        QPainter p(_box);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor primary = QColor::fromRgba(0xFF1E88E5);
        p.setPen(QPen(primary, 1.5));
        p.setBrush(Qt::NoBrush);
        // With half the pen's width, 0.75, on either side, the border covers 0.75 to 17.25 and
        // stays inside the 18 px box.
        p.drawRoundedRect(QRectF(1.5, 1.5, 15, 15), 3, 3);
        if (_box->isChecked()) {
            QPainterPath check;
            check.moveTo(5, 9.2);
            check.lineTo(8, 12);
            check.lineTo(13.2, 6);
            p.setPen(QPen(primary, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPath(check);
        }
        // Stops the event here, otherwise the style would paint its own check box over this one.
        return true;
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // The row that got the press also gets the release, wherever the pointer is by then;
        // dragging off the row before letting go therefore toggles nothing.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && _onToggle) {
            _onToggle();
        }
    }

private:
    QCheckBox* _box;
    std::function<void()> _onToggle;
};

// As tall as its rows at the width it is given, up to `maxHeight`: rows
// that fit are all shown, and only more than that scroll. (A plain scroll
// area asks for the height its rows have unwrapped, so the last rows could
// end up below its bottom.)
class RolesScrollArea : public QScrollArea
{
public:
    explicit RolesScrollArea(int maxHeight) : _maxHeight(maxHeight) {}

    bool hasHeightForWidth() const override { return true; }

    int heightForWidth(int width) const override
    {
        const int frame = 2 * frameWidth();
        // The rows are measured at the width left for them, without the frame and the scroll bar
        // that is always shown. With no frame and a 14 px bar, a width of 300 measures them at
        // 286; rows 120 high then give 120, while rows 250 high are cut to a maximum of 196.
        int rows = widget() ? widget()->heightForWidth(width - frame - verticalScrollBar()->sizeHint().width()) : 0;
        // A negative result means that the height of the rows does not depend on the width, so
        // their size hint is used.
        if (rows < 0) {
            rows = widget()->sizeHint().height();
        }
        return std::min(_maxHeight, rows + frame);
    }

    QSize sizeHint() const override
    {
        const int width = QScrollArea::sizeHint().width();
        return QSize(width, heightForWidth(width));
    }

private:
    int _maxHeight;
};

} // namespace

AclRolesSelectorBox::AclRolesSelectorBox(Params params, QWidget* parent)
    : QFrame(parent)
    , _params(std::move(params))
{
    // Caps the box in every view, not only the scrolling one; the fraction of maxHeight is cut
    // off.
    setMaximumHeight(int(_params.maxHeight));
    _layout = new QVBoxLayout(this);
    _layout->setContentsMargins(0, 0, 0, 0);
    build();
}

// Only a missing lookup result falls through to the role's own name; an empty text that the lookup
// does return is shown as it is. A role with bit 5, no caption and a name of blanks is shown as
// \"5\".
QString AclRolesSelectorBox::resolveRoleText(const AclRole& role, const BitText& lookup)
{
    if (lookup) {
        if (const std::optional<QString> text = lookup(role.bit)) {
            return *text;
        }
    }
    const QString own = role.name.trimmed();
    return own.isEmpty() ? QString::number(role.bit) : own;
}

void AclRolesSelectorBox::setSelectedBits(const QSet<int>& bits)
{
    if (bits == _params.selectedBits) {
        return;
    }
    _params.selectedBits = bits;
    // The rows stay (and with them the scroll position and the row under
    // the pointer); only their boxes follow the set.
    for (QCheckBox* box : findChildren<QCheckBox*>()) {
        box->setChecked(bits.contains(box->property("bit").toInt()));
    }
}

// With {1, 3} selected, toggle(3) reports {1} and toggle(2) reports {1, 2, 3}. The stored set and
// the boxes stay as they were until setSelectedBits is called, so an owner that ignores the report
// leaves the row unchanged.
void AclRolesSelectorBox::toggle(int bit)
{
    QSet<int> next = _params.selectedBits; // the given set is never changed
    if (next.contains(bit)) {
        next.remove(bit);
    } else {
        next.insert(bit);
    }
    if (_params.onChanged) {
        _params.onChanged(next);
    }
}

void AclRolesSelectorBox::setRoles(const QList<AclRole>& roles)
{
    _params.roles = roles;
    // Reset so that an empty list that was read successfully shows the empty text and not the
    // failed state.
    _params.loadFailed = false;
    _loading = false;
    build();
}

void AclRolesSelectorBox::setLoading()
{
    // The roles are kept: roles() still returns the previous list while the ring is shown.
    _loading = true;
    build();
}

void AclRolesSelectorBox::setLoadFailed()
{
    // build() shows the failed state only when there are no roles, so the old ones must go first.
    _params.roles.clear();
    _params.loadFailed = true;
    _loading = false;
    build();
}

void AclRolesSelectorBox::clear()
{
    // Reset before the widgets go, so that scrollArea() and loadFailedView() do not return one
    // that is waiting for deletion.
    _scroll = nullptr;
    _failed = nullptr;
    while (QLayoutItem* item = _layout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // The retry may be running its own click handler.
            w->hide();
            w->deleteLater();
        }
        // takeAt() hands the layout item over to the caller; freeing it does not delete the
        // widget.
        delete item;
    }
}

void AclRolesSelectorBox::build()
{
    clear();
    if (_loading) {
        auto* ring = new KitProgressRing(24, 2.4);
        ring->setObjectName(QStringLiteral("rolesLoading"));
        auto* holder = new QWidget;
        auto* centre = new QHBoxLayout(holder);
        centre->setContentsMargins(12, 12, 12, 12);
        centre->addWidget(ring, 0, Qt::AlignCenter);
        _layout->addWidget(holder);
        return;
    }
    // Roles win over the failure flag: parameters that carry both show the rows.
    if (_params.roles.isEmpty() && _params.loadFailed) {
        _failed = new KitLoadFailed(TR_KEY("acl_roles_failed"), _params.onRetry);
        _failed->setObjectName(QStringLiteral("rolesFailed"));
        _layout->addWidget(_failed);
        return;
    }
    if (_params.roles.isEmpty()) {
        // A key: shown in the interface language, and in the next one after
        // a switch.
        auto* empty = new MyText(_params.emptyKey.isEmpty() ? TR_KEY("no_data") : _params.emptyKey,
                                 MyTextType::bodySmall);
        empty->setObjectName(QStringLiteral("rolesEmpty"));
        empty->setTextAlign(Qt::AlignCenter);
        empty->setContentsMargins(12, 12, 12, 12);
        _layout->addWidget(empty);
        return;
    }
    _scroll = new RolesScrollArea(int(_params.maxHeight));
    _scroll->setObjectName(QStringLiteral("rolesScroll"));
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setWidgetResizable(true);
    // Always shown, so that the width heightForWidth subtracts for the bar is really taken,
    // whether or not the rows overflow.
    _scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _scroll->viewport()->setAutoFillBackground(false);
    _scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    auto* list = new QWidget;
    list->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (int i = 0; i < _params.roles.size(); ++i) {
        const AclRole& role = _params.roles[i];
        // Dividers stand only between rows: three roles get two.
        if (i > 0) {
            auto* divider = new QFrame;
            divider->setFixedHeight(1);
            divider->setStyleSheet(QStringLiteral("background: %1;").arg(kSlate.name()));
            column->addWidget(divider);
        }
        // The bit is captured by value because role refers into _params.roles, which a later
        // setRoles replaces. Caption and description use the same fallback, so without lookups
        // both show the role's name.
        auto* row = new RoleRow(resolveRoleText(role, _params.resolveBitName),
                                resolveRoleText(role, _params.resolveBitDescription),
                                _params.selectedBits.contains(role.bit), [this, bit = role.bit] { toggle(bit); });
        row->setObjectName(QStringLiteral("role_%1").arg(role.bit));
        row->box()->setProperty("bit", role.bit);
        column->addWidget(row);
    }
    // Takes up spare height, so that a short list keeps its rows together at the top.
    column->addStretch();
    _scroll->setWidget(list);
    _layout->addWidget(_scroll);
}

void AclRolesSelectorBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = kSlate;
    // 36 of 255 is about 14 % opaque: a light tint of the colour used for the dividers.
    fill.setAlpha(36);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(rect()), 8, 8);
}

#include "moc_acl_roles_selector_box.cpp"
