/*
 * Shows one of four states above a fixed block of buttons, all derived from `_params`. The
 * constructor and update() store the parameters and then call rebuild(), which throws away the
 * whole content and creates it anew, so no widget made here outlives an update. shownState() names
 * the state from the same parameters without looking at the widgets.
 */
#include "ui/kit/linked_items_list_body.h"

#include "core/i18n/text_keys.h"
#include "ui/kit/form_outlined_button.h"
#include "ui/kit/form_primary_button.h"
#include "ui/kit/kit_dialog_parts.h"
#include "ui/kit/kit_load_failed.h"
#include "ui/kit/kit_progress_ring.h"
#include "ui/kit/my_spacing.h"
#include "ui/kit/my_text.h"

#include <QScrollArea>
#include <QVBoxLayout>

LinkedItemsListBody::LinkedItemsListBody(Params params, QWidget* parent)
    : QWidget(parent)
    , _params(std::move(params))
{
    _layout = kitBareColumn(this);
    rebuild();
}

// This name hides QWidget::update(), so a plain repaint request on this class has to be written
// with the QWidget qualifier.
void LinkedItemsListBody::update(Params params)
{
    _params = std::move(params);
    rebuild();
}

// The order of the tests must match rebuild(): loading comes first, and a failure counts only
// while there are no items, so a failed reload keeps the list on show.
QString LinkedItemsListBody::shownState() const
{
    if (_params.loading) {
        return QStringLiteral("loading");
    }
    if (_params.loadFailed && _params.isEmpty) {
        return QStringLiteral("failed");
    }
    return _params.isEmpty ? QStringLiteral("empty") : QStringLiteral("list");
}

void LinkedItemsListBody::rebuild()
{
    // takeAt() hands over the layout item but not its widget, so both are disposed of here.
    // Widgets go through deleteLater() because a rebuild can be started by a click on one of these
    // very buttons.
    while (QLayoutItem* item = _layout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->deleteLater();
        } else if (QLayout* l = item->layout()) {
            // The centred button row is a nested layout, and deleting a layout leaves its widgets
            // alive, so they are taken out first. This reaches one level down; widgets nested in
            // deeper layouts would be missed.
            while (QLayoutItem* inner = l->takeAt(0)) {
                if (inner->widget()) {
                    inner->widget()->deleteLater();
                }
                delete inner;
            }
        }
        delete item;
    }
    QWidget* area = nullptr;
    if (_params.loading) {
        auto* box = new QWidget;
        auto* centre = new QVBoxLayout(box);
        centre->addStretch();
        centre->addWidget(new KitProgressRing, 0, Qt::AlignCenter);
        centre->addStretch();
        area = box;
        area->setObjectName(QStringLiteral("linkedLoading"));
    } else if (_params.loadFailed && _params.isEmpty) {
        area = new KitLoadFailed(_params.onRetry);
        area->setObjectName(QStringLiteral("linkedFailed"));
    } else if (_params.isEmpty) {
        auto* empty = new MyText(_params.emptyKey, MyTextType::bodyMedium);
        empty->setExtraMuted(true);
        empty->setTextAlign(Qt::AlignCenter);
        area = empty;
        area->setObjectName(QStringLiteral("linkedEmpty"));
    } else {
        // A new scroll area each time, so the list starts at the top again after every update.
        auto* scroll = new QScrollArea;
        scroll->setObjectName(QStringLiteral("linkedList"));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* list = new QWidget;
        auto* column = new QVBoxLayout(list);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(4);
        // Without a builder the loop ends at once, and a null from the builder skips that row.
        // `itemCount` is read apart from `isEmpty`: a count of 0 with `isEmpty` false gives a
        // blank list, not the empty text.
        for (int i = 0; i < _params.itemCount && _params.itemBuilder; ++i) {
            if (QWidget* item = _params.itemBuilder(i)) {
                column->addWidget(item);
            }
        }
        // Takes the spare height, so that a few rows stay at the top instead of spreading out.
        column->addStretch();
        scroll->setWidget(list);
        area = scroll;
    }
    // The stretch gives the area all the remaining height, which holds the buttons at the bottom
    // in each state.
    _layout->addWidget(area, 1);
    _layout->addWidget(MySpacing::height(14));

    auto* buttons = new QWidget;
    buttons->setFixedWidth(260);
    QVBoxLayout* column = kitBareColumn(buttons);
    if (_params.canAdd) {
        auto* add = new FormPrimaryButton(kitCallerLabel(_params.addLabel, Qt::white), _params.onAdd,
                                          FormPrimaryButton::Options{260});
        add->setObjectName(QStringLiteral("addButton"));
        column->addWidget(add);
        column->addWidget(MySpacing::height(10));
    }
    auto* cancel = new FormOutlinedButton(kitKeyLabel(TR_KEY("cancel"), QColor::fromRgba(0xFF1E88E5)),
                                          _params.onCancel, FormOutlinedButton::Options{260});
    cancel->setObjectName(QStringLiteral("cancelButton"));
    column->addWidget(cancel);
    _layout->addLayout(kitCentred(buttons));
}

#include "moc_linked_items_list_body.cpp"
