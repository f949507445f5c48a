/*
 * Shows a consent paragraph with four links in a tinted frame. restyle() builds both the frame's
 * sheet and the paragraph from the palette and the translations, once in the constructor and again
 * on a palette change. A clicked link hands its site path to UrlService.
 */
#include "screens/workspaces/legal_consent_block.h"

#include "app/url_service.h"
#include "core/i18n/text_keys.h"
#include "core/i18n/translator.h"
#include "core/utils/detach_task.h"
#include "ui/kit/kit_rich_label.h"

#include <QEvent>
#include <QLabel>
#include <QPalette>
#include <QVBoxLayout>

// restyle() picks these by index: 0 offer, 1 privacy, 2 consent, 3 tariffs. Reordering them would
// send links to the wrong pages.
QStringList LegalConsentBlock::linkPaths()
{
    return {QStringLiteral("/public_offer.html"), QStringLiteral("/privacy.html"), QStringLiteral("/consent.html"),
            QStringLiteral("/pricing.html")};
}

LegalConsentBlock::LegalConsentBlock(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("LegalConsentBlock"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    _text = new KitRichLabel;
    _text->setObjectName(QStringLiteral("consentText"));
    _text->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // The hrefs are paths without a host, so the label must emit linkActivated instead of opening
    // them itself.
    _text->setOpenExternalLinks(false);
    column->addWidget(_text);
    connect(_text, &QLabel::linkActivated, this, [](const QString& path) { detachTask(UrlService::goToUrl(path)); });
    restyle();
}

void LegalConsentBlock::changeEvent(QEvent* event)
{
    // Its own style sheet changes the style too: only a new palette (the
    // theme) restyles it.
    if (event->type() == QEvent::PaletteChange) {
        restyle();
    }
    QFrame::changeEvent(event);
}

void LegalConsentBlock::restyle()
{
    const QPalette p = palette();
    // Lightness runs from 0 to 255: a window of #202020 has 32, counts as dark and gets white
    // text.
    const bool dark = p.color(QPalette::Window).lightness() < 128;
    const QColor surface = p.color(QPalette::Base);
    const QColor divider = p.color(QPalette::Mid);
    const QString link = p.color(QPalette::Highlight).name();
    const QString sheet = QStringLiteral("#LegalConsentBlock { background: rgba(%1, %2, %3, 128); border-radius: 8px; "
                                 "border: 1px solid rgba(%4, %5, %6, 102); }")
                      .arg(surface.red())
                      .arg(surface.green())
                      .arg(surface.blue())
                      .arg(divider.red())
                      .arg(divider.green())
                      .arg(divider.blue());
    if (styleSheet() != sheet) {
        setStyleSheet(sheet);
    }
    const QString textColor = dark ? QStringLiteral("rgba(255,255,255,178)") : QStringLiteral("rgba(0,0,0,178)");
    const QStringList paths = linkPaths();
    // The three-argument arg() fills the markers in one pass, so a "%1" inside a caption is not
    // replaced. The caption must arrive already escaped.
    auto a = [&](int i, const QString& text) {
        return QStringLiteral("<a href=\"%1\" style=\"color:%2; text-decoration: underline;\">%3</a>")
            .arg(paths.at(i), link, text);
    };
    // The paragraph's text names where each link goes: escaped first, then
    // the links put in.
    QString paragraph = Translator::translate(TR_KEY("workspace_top_up_consent")).toHtmlEscaped();
    // Escaping leaves braces alone, so the markers are still there to be replaced.
    const std::pair<const char*, QString> links[] = {
        {"{offer}", a(0, Translator::translate(TR_KEY("workspace_top_up_consent_offer")).toHtmlEscaped())},
        {"{privacy}", a(1, Translator::translate(TR_KEY("workspace_top_up_consent_privacy")).toHtmlEscaped())},
        {"{consent}", a(2, Translator::translate(TR_KEY("workspace_top_up_consent_personal_data")).toHtmlEscaped())},
        {"{tariffs}", a(3, Translator::translate(TR_KEY("workspace_top_up_consent_tariffs")).toHtmlEscaped())},
    };
    for (const auto& [name, anchor] : links) {
        paragraph.replace(QLatin1String(name), anchor);
    }
    // Only the opening tag goes through arg(), which keeps percent signs in the translation
    // intact.
    _text->setText(QStringLiteral("<div style=\"font-size: 12px; line-height: 135%; color: %1;\">").arg(textColor) +
                   paragraph + QStringLiteral("</div>"));
}

#include "moc_legal_consent_block.cpp"
