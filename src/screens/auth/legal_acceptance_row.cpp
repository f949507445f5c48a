#include "screens/auth/legal_acceptance_row.h"

#include "core/i18n/text_keys.h"
#include "ui/frame/shell_text.h"
#include "ui/kit/kit_palette.h"
#include "ui/kit/kit_rich_label.h"
#include "ui/kit/kit_translate.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>

LegalAcceptanceRow::LegalAcceptanceRow(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("LegalAcceptanceRow"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    _box = new QCheckBox(this);
    _box->setObjectName(QStringLiteral("LegalCheckBox"));
    _text = new KitRichLabel(this);
    _text->setObjectName(QStringLiteral("LegalSentence"));
    _text->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    row->addWidget(_box, 0, Qt::AlignTop);
    row->addWidget(_text, 1);
    connect(_box, &QCheckBox::clicked, this, &LegalAcceptanceRow::toggled);
    connect(_text, &QLabel::linkActivated, this, [](const QString &target) { ShellText::openUrl(target); });
    restyle();
}

void LegalAcceptanceRow::setChecked(bool checked)
{
    if (_box->isChecked() != checked)
        _box->setChecked(checked);
}

bool LegalAcceptanceRow::isChecked() const
{
    return _box->isChecked();
}

void LegalAcceptanceRow::restyle()
{
    const KitPalette palette = KitPalette::current();
    const QString accent = palette.primary.name();
    auto link = [&accent](const QString &path, const QString &key) {
        return QStringLiteral("<a href=\"%1\" style=\"color:%2; text-decoration: underline;\">%3</a>")
            .arg(path, accent, kitTranslate(key).toHtmlEscaped());
    };
    _text->setText(kitTranslate(TR_KEY("legal_accept_prefix")).toHtmlEscaped() + QLatin1Char(' ')
                   + link(QStringLiteral("/public_offer.html"), TR_KEY("legal_terms")) + QStringLiteral(", ")
                   + link(QStringLiteral("/privacy.html"), TR_KEY("legal_privacy")) + QLatin1Char(' ')
                   + kitTranslate(TR_KEY("legal_and_also")).toHtmlEscaped() + QLatin1Char(' ')
                   + link(QStringLiteral("/consent.html"), TR_KEY("legal_consent")) + QStringLiteral("."));
    _text->setStyleSheet(
        QStringLiteral("color: %1; font-size: 13px; background: transparent;").arg(palette.onSurface.name()));
    _box->setStyleSheet(QStringLiteral("QCheckBox { background: transparent; }"
                                       "QCheckBox::indicator { width: 16px; height: 16px;"
                                       " border: 1px solid %1; border-radius: 3px; background: transparent; }"
                                       "QCheckBox::indicator:checked { background: %2; border-color: %2; }"
                                       // The focus: a frame that stands out, ticked or not.
                                       "QCheckBox::indicator:focus { border: 2px solid %2; }"
                                       "QCheckBox::indicator:checked:focus { border: 2px solid %1; }")
                            .arg(palette.onSurface.name(), palette.primary.name()));
}

#include "moc_legal_acceptance_row.cpp"
