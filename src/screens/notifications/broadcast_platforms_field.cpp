/*
 * Shows the platforms as a grid of check boxes and keeps the boxes in step with a set of platform
 * codes. A click leaves the field's own set alone: it builds a changed copy and hands it to the
 * callback, and the owner answers with setSelected to make the field follow. Each box carries its
 * code in its object name, which is how setSelected and box get from a box to its code.
 */
#include "screens/notifications/broadcast_platforms_field.h"

#include "app/broadcast_labels.h"
#include "core/i18n/text_keys.h"
#include "screens/notifications/broadcast_form.h"
#include "screens/shared/notifications/broadcast_labeled_checkbox.h"
#include "ui/kit/my_text.h"

#include <QGridLayout>
#include <QVBoxLayout>

const QStringList &BroadcastPlatformsField::platformCodes()
{
    static const QStringList codes{QStringLiteral("web"),   QStringLiteral("android"), QStringLiteral("ios"),
                                   QStringLiteral("linux"), QStringLiteral("windows"), QStringLiteral("macos")};
    return codes;
}

BroadcastPlatformsField::BroadcastPlatformsField(QSet<QString> selected, std::function<void(QSet<QString>)> onChanged,
                                                 QWidget *parent)
    : QWidget(parent)
    , _selected(std::move(selected))
    , _onChanged(std::move(onChanged))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(broadcastFormLabel(TR_KEY("admin_broadcast_platforms")));
    column->addSpacing(4);
    column->addWidget(broadcastFormHint(TR_KEY("admin_broadcast_platforms_hint")));
    column->addSpacing(8);
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(8);
    int i = 0;
    for (const QString &code : platformCodes()) {
        auto *box = new BroadcastLabeledCheckbox(_selected.contains(code), broadcastPlatformLabel(code),
                                                 [this, code](bool checked) {
                                                     // _selected keeps the old set until the owner calls
                                                     // setSelected. Without that answer the next click
                                                     // starts from the old set again and loses this
                                                     // change.
                                                     QSet<QString> next = _selected;
                                                     if (checked)
                                                         next.insert(code);
                                                     else
                                                         next.remove(code);
                                                     if (_onChanged)
                                                         _onChanged(next);
                                                 });
        box->setObjectName(QStringLiteral("platform:") + code);
        // Three boxes to a row: windows, the fifth code, has i = 4 and lands in row 1, column 1.
        grid->addWidget(box, i / 3, i % 3);
        _boxes.append(box);
        ++i;
    }
    // Column 3 holds no box; it takes the spare width, so the boxes stay together on the left.
    grid->setColumnStretch(3, 1);
    column->addLayout(grid);
}

void BroadcastPlatformsField::setSelected(const QSet<QString> &selected)
{
    _selected = selected;
    // mid(9) cuts off "platform:", which is 9 characters long, so "platform:ios" gives "ios". The
    // prefix and this number must change together.
    for (auto *box : _boxes)
        box->setValue(_selected.contains(box->objectName().mid(9)));
}

BroadcastLabeledCheckbox *BroadcastPlatformsField::box(const QString &code) const
{
    for (auto *box : _boxes) {
        if (box->objectName() == QStringLiteral("platform:") + code)
            return box;
    }
    // A code outside platformCodes has no box, so callers must expect null.
    return nullptr;
}

#include "moc_broadcast_platforms_field.cpp"
