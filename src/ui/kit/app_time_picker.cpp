/*
 * Builds a modal time picker from two wrapping spin boxes and turns its outcome into an optional
 * time. createAppTimePicker assembles the fields, the buttons and the submit scope, and returns
 * the dialog unopened. showAppTimePicker finds the two fields again by object name, hooks the
 * accepted signal and then awaits the runner. The time is therefore copied out at the moment of
 * acceptance, and a dialog that closes any other way leaves the result empty.
 */
#include "ui/kit/app_time_picker.h"

#include "core/i18n/text_keys.h"
#include "ui/kit/form_modal_template.h"
#include "ui/kit/form_submit_scope.h"
#include "ui/kit/kit_dialog_parts.h"
#include "ui/kit/kit_dialog_runner.h"
#include "ui/kit/kit_field_style.h"
#include "ui/kit/kit_palette.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/my_spacing.h"
#include "ui/kit/my_text.h"
#include "ui/kit/my_text_style.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

QSpinBox* digits(int max, int value, const QString& name)
{
    auto* box = new QSpinBox;
    box->setObjectName(name);
    box->setRange(0, max);
    // Wrapping joins the ends of the range: a step up from 23 gives 0, a step down from 0 gives
    // 23. Nothing carries between the fields, so minutes going from 59 to 0 leave the hour as it
    // was.
    box->setWrapping(true);
    box->setValue(value);
    box->setAlignment(Qt::AlignCenter);
    box->setButtonSymbols(QAbstractSpinBox::NoButtons);
    box->setDisplayIntegerBase(10);
    QFont f = MyTextStyle::getStyle(std::nullopt, 48, 500).font;
    f.setPixelSize(48);
    box->setFont(f);
    box->setFixedSize(104, 80);
    KitFieldStyle::Look look;
    look.fill = QStringLiteral("rgba(30,136,229,28)");
    look.paddingX = 0;
    KitFieldStyle::apply(box, QStringLiteral("QSpinBox"), look);
    return box;
}

QPushButton* textButton(const QString& key, const QString& name)
{
    auto* b = new QPushButton(kitTranslate(key));
    b->setObjectName(name);
    b->setCursor(Qt::PointingHandCursor);
    b->setFlat(true);
    QFont f = MyTextStyle::getStyle(std::nullopt, 14, 600).font;
    f.setPixelSize(14);
    b->setFont(f);
    b->setStyleSheet(QStringLiteral("QPushButton { color: #1E88E5; border: none; padding: 8px 14px; }"
                                    "QPushButton:hover { background: rgba(30,136,229,20); border-radius: 8px; }"));
    return b;
}

} // namespace

FormModalTemplate* createAppTimePicker(QWidget* context, QTime initial)
{
    // An invalid QTime reports -1 for its hour and minute, so midnight stands in for it.
    if (!initial.isValid()) {
        initial = QTime(0, 0);
    }
    auto* inner = new QWidget;
    QVBoxLayout* column = kitBareColumn(inner);
    auto* help = new MyText(TR_KEY("time_picker_help"), MyTextType::bodySmall);
    help->setFontSize(12);
    help->setFontWeight(500);
    column->addWidget(help);
    column->addWidget(MySpacing::height(14));
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addStretch();
    QSpinBox* hours = digits(23, initial.hour(), QStringLiteral("hours"));
    QSpinBox* minutes = digits(59, initial.minute(), QStringLiteral("minutes"));
    // The first prefixes are set by hand because valueChanged is connected further down and has
    // not reported the starting values: 07:30 gets a "0" before the 7 and no prefix before the 30.
    for (QSpinBox* box : {hours, minutes}) {
        box->setPrefix(box->value() < 10 ? QStringLiteral("0") : QString());
    }
    auto* colon = MyText::data(QStringLiteral(":"), MyTextType::displayMedium);
    colon->setFontSize(48);
    row->addWidget(hours);
    row->addWidget(colon);
    row->addWidget(minutes);
    row->addStretch();
    column->addLayout(row);
    column->addWidget(MySpacing::height(20));
    auto* actions = new QHBoxLayout;
    actions->addStretch();
    QPushButton* cancel = textButton(QStringLiteral("cancel"), QStringLiteral("cancelButton"));
    QPushButton* ok = textButton(QStringLiteral("ok"), QStringLiteral("okButton"));
    actions->addWidget(cancel);
    actions->addWidget(ok);
    column->addLayout(actions);

    auto* scope = new FormSubmitScope(inner);
    FormModalTemplate::Options options;
    options.title = kitTranslate(TR_KEY("time_picker_title"));
    options.sizing = FormModalSizing{360, 300, 340, 0};
    auto* dialog = new FormModalTemplate(context, scope, options);
    // The scope stores its callback without a receiver object that could disconnect it, so the
    // guard turns a call after the dialog's destruction into a no-op.
    QPointer<FormModalTemplate> guard(dialog);
    auto accept = [guard] {
        if (guard) {
            guard->accept();
        }
    };
    scope->setOnSubmit(accept);
    QObject::connect(ok, &QPushButton::clicked, dialog, accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, [guard] {
        if (guard) {
            guard->reject();
        }
    });
    // Two digits always ("07", not "7").
    for (QSpinBox* box : {hours, minutes}) {
        QObject::connect(box, &QSpinBox::valueChanged, box,
                         [box](int v) { box->setPrefix(v < 10 ? QStringLiteral("0") : QString()); });
    }
    return dialog;
}

QCoro::Task<std::optional<QTime>> showAppTimePicker(QWidget* context, QTime initial)
{
    FormModalTemplate* dialog = createAppTimePicker(context, initial);
    auto picked = std::make_shared<std::optional<QTime>>();
    // These names must match the ones given in createAppTimePicker: findChild returns null for an
    // unknown name, and the handler below relies on both fields.
    QSpinBox* hours = dialog->findChild<QSpinBox*>(QStringLiteral("hours"));
    QSpinBox* minutes = dialog->findChild<QSpinBox*>(QStringLiteral("minutes"));
    // Connected before the dialog runs, so no acceptance is missed. The handler shares ownership
    // of the result, which stays readable once the dialog is gone. Seconds are dropped: 14:35:50
    // accepted without a change comes back as 14:35:00.
    QObject::connect(dialog, &QDialog::accepted, dialog, [picked, hours, minutes] {
        *picked = QTime(hours->value(), minutes->value());
    });
    co_await KitDialogRunner::run(dialog);
    std::optional<QTime> out = *picked;
    co_return out;
}
