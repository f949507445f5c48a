/*
 * Joins a check box and a rich text sentence with links into one row. User clicks on the box leave
 * as `toggled`, and links are opened through ShellText. Texts and colours are set only in
 * restyle(), which the constructor runs last because it needs both children; the owner calls it
 * again when the language or theme changes.
 */
#include "screens/auth/legal_acceptance_row.h"

#include "core/i18n/text_keys.h"
#include "screens/auth/auth_page_parts.h"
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
    // `clicked` is not emitted by setChecked(), so a state set from code does not come back to the
    // owner as `toggled`.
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
    // The link colour is written into the markup itself, so a new theme needs the sentence rebuilt
    // and not just a new style sheet.
    _text->setText(AuthPageParts::legalLinksHtml(TR_KEY("legal_accept_prefix"), palette));
    _text->setStyleSheet(
        QStringLiteral("color: %1; font-size: 13px; background: transparent;").arg(palette.onSurface.name()));
    _box->setStyleSheet(AuthPageParts::checkBoxStyle(palette));
}

#include "moc_legal_acceptance_row.cpp"
