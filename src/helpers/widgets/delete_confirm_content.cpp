/*
 * Lays out a delete confirmation: a message, a confirm button at the right and a centred cancel
 * button below it. The busy flag and the callbacks live in _options, and apply() pushes them to
 * both buttons. While busy, neither button has an action and the confirm button is set to loading.
 */
#include "helpers/widgets/delete_confirm_content.h"

#include "helpers/widgets/form_primary_button.h"
#include "helpers/widgets/form_text_action_button.h"
#include "helpers/widgets/kit_translate.h"
#include "helpers/widgets/kit_translate.h"
#include "helpers/widgets/my_spacing.h"
#include "helpers/widgets/my_text.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
const QColor kDestructive = QColor::fromRgba(0xFFDC3545);
} // namespace

DeleteConfirmContent::DeleteConfirmContent(Options options, QWidget* parent)
    : QWidget(parent)
    , _options(std::move(options))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    layout->addWidget(MyText::data(kitTranslateIfKey(_options.message), MyTextType::bodyMedium));
    layout->addWidget(MySpacing::height(20));

    // A label from the options passes through kitTranslateIfKey first; the fallback goes to MyText
    // as the bare word "delete".
    auto* confirmLabel = _options.confirmLabel ? MyText::data(kitTranslateIfKey(*_options.confirmLabel), MyTextType::bodyMedium)
                                               : new MyText(QStringLiteral("delete"), MyTextType::bodyMedium);
    confirmLabel->setFontWeight(600);
    confirmLabel->setColor(kDestructive);
    // Created without an action; apply() at the end of the constructor supplies it, once both
    // buttons exist.
    _confirm = new FormTextActionButton(confirmLabel, {}, kDestructive);
    _confirm->setObjectName(QStringLiteral("deleteConfirmButton"));
    auto* confirmRow = new QHBoxLayout;
    confirmRow->addStretch(1);
    confirmRow->addWidget(_confirm);
    layout->addLayout(confirmRow);

    layout->addWidget(MySpacing::height(10));

    auto* cancelLabel = new MyText(QStringLiteral("cancel"), MyTextType::bodyMedium);
    cancelLabel->setFontWeight(600);
    cancelLabel->setColor(QColor(Qt::white));
    _cancel = new FormPrimaryButton(cancelLabel, {}, FormPrimaryButton::Options{260, std::nullopt, std::nullopt});
    _cancel->setObjectName(QStringLiteral("deleteCancelButton"));
    auto* cancelRow = new QHBoxLayout;
    cancelRow->addStretch(1);
    cancelRow->addWidget(_cancel);
    cancelRow->addStretch(1);
    layout->addLayout(cancelRow);

    apply();
}

void DeleteConfirmContent::setBusy(bool busy)
{
    if (_options.busy == busy) {
        return;
    }
    _options.busy = busy;
    apply();
}

// The result can be empty, while busy or when no onConfirm was given. Test it before calling,
// since an empty std::function throws.
std::function<void()> DeleteConfirmContent::submitAction() const
{
    if (_options.busy) {
        return {};
    }
    return _options.onConfirm;
}

void DeleteConfirmContent::apply()
{
    const bool busy = _options.busy;
    // When busy ends, the button is still loading here, so it only stores the action;
    // setLoading(false) then attaches it.
    _confirm->setAction(busy ? std::function<void()>() : _options.onConfirm);
    _confirm->setLoading(busy);
    _cancel->setAction(busy ? std::function<void()>() : _options.onCancel);
}
