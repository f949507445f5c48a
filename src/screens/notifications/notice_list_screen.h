#pragma once

#include "app/controller_registry.h"
#include "core/i18n/text_keys.h"
#include "ui/kit/list/list_bulk_texts.h"
#include "ui/kit/kit_glyph.h"
#include "ui/kit/kit_icon_button.h"
#include "ui/kit/kit_tool_tip_key.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/list/list_screen.h"
#include "ui/kit/my_text.h"

#include <QString>
#include <QWidget>

#include <functional>

// What the administrators' notification pages (broadcasts, templates, every
// user's inbox) have in common: their controller, kept in the controller
// registry under the page's tag while the page lives; the header's refresh
// button, which reads the first page again; the selection count that opens
// the toolbar; and the toolbar's state, refreshed with the controller's
// toolbar view and after a change of theme or language. A page lays out its
// own toolbar, table and floating button with finishPage() and keeps its
// buttons current in updateActions().
template <typename Controller>
class NoticeListScreen : public ListScreen
{
public:
    ~NoticeListScreen() override
    {
        auto& registry = ControllerRegistry::instance();
        if (_controller && registry.template find<Controller>(_tag) == _controller) {
            registry.template remove<Controller>(_tag);
        }
    }

    Controller* controller() const { return _controller; }
    MyText* selectionText() const { return _selection; }

protected:
    // The controller registered under `tag`, or the one `make` gives.
    NoticeListScreen(const QString& objectName, const QString& tag, const std::function<Controller*()>& make,
                     QWidget* parent)
        : ListScreen(parent)
        , _tag(tag)
    {
        setObjectName(objectName);
        auto& registry = ControllerRegistry::instance();
        _controller = registry.template find<Controller>(tag);
        if (!_controller) {
            _controller = registry.put(make(), tag);
        }
        _refresh = new KitIconButton(KitGlyph::refresh, 18, 6);
        _refresh->setObjectName(QStringLiteral("refresh"));
        KitToolTipKey::set(_refresh, TR_KEY("refresh"));
        QObject::connect(_refresh, &KitIconButton::clicked, this, [this] { _controller->loadFirst(); });
        _selection = MyText::data(QString());
        _selection->setFontWeight(600);
    }

    // Lays out the page (`fab` may be null) and shows the toolbar's state.
    void finishPage(const QString& titleKey, QWidget* toolbar, QWidget* table, QWidget* fab = nullptr)
    {
        _controller->addView(this, [this] { updateToolbar(); }, Controller::toolbarView);
        setUpPage(titleKey, _refresh, toolbar, table, fab);
        updateToolbar();
    }

    // The page's own texts after a change of language.
    virtual void retranslate() {}
    // The page's own buttons and filters.
    virtual void updateActions() = 0;

    void updateToolbar()
    {
        _refresh->setEnabled(!_controller->anyBusy());
        _selection->setText(listSelectionCountText(*_controller));
        updateActions();
    }

    // The selection count's words follow a change of language too.
    void themeChanged() override
    {
        retranslate();
        updateToolbar();
    }

    Controller* _controller = nullptr;
    KitIconButton* _refresh = nullptr;
    MyText* _selection = nullptr;

private:
    QString _tag;
};
