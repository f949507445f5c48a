/*
 * Shows one centred line of legal text and links, generated as HTML from the current palette and
 * texts. Because the colours are written into the markup, palette and language changes regenerate
 * the whole line. Clicked links come back through a signal and are handed to the shell to open.
 */
#include "ui/frame/legal_footer.h"
#include "core/i18n/text_keys.h"

#include "ui/frame/deployment_info.h"
#include "ui/frame/shell_text.h"
#include "ui/kit/kit_rich_label.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace {

// Writes a colour with its opacity as a fraction of two decimals, so black at 0.62 becomes
// rgba(0,0,0,0.62).
QString rgba(const QColor& c)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alphaF(), 0, 'f', 2);
}

} // namespace

LegalFooter::LegalFooter(QWidget* parent)
    : QWidget(parent)
    , _label(new KitRichLabel(this))
{
    setObjectName(QStringLiteral("LegalFooter"));
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(12, 6, 12, 6);
    _label->setAlignment(Qt::AlignCenter);
    _label->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    // The label emits linkActivated only while it does not open links itself, and openLink()
    // depends on that signal.
    _label->setOpenExternalLinks(false);
    QFont f = _label->font();
    f.setPointSizeF(11 * 0.75); // 11 logical pixels
    f.setPixelSize(11);
    _label->setFont(f);
    lay->addWidget(_label);
    connect(_label, &QLabel::linkActivated, this, &LegalFooter::openLink);
    rebuild();
}

QString LegalFooter::html() const
{
    const QColor bg = palette().color(QPalette::Window);
    // The window colour decides the text colour, not a theme setting: lightness 127 still counts
    // as dark and gives white text, 128 gives black.
    const bool dark = bg.lightness() < 128;
    QColor muted = dark ? QColor(255, 255, 255) : QColor(0, 0, 0);
    muted.setAlphaF(0.62);
    const QColor link = palette().color(QPalette::Highlight);
    const QString linkStyle = QStringLiteral("color:%1; text-decoration: underline;").arg(link.name());
    // Target and text are escaped here, so callers pass them plain; escaping them beforehand would
    // show the entities to the user.
    auto a = [&](const QString& target, const QString& text) {
        return QStringLiteral("<a style=\"%1\" href=\"%2\">%3</a>")
            .arg(linkStyle, target.toHtmlEscaped(), text.toHtmlEscaped());
    };
    const QString sep = QStringLiteral(" · ");
    QString line = QStringLiteral("© ") + ShellText::tr(TR_KEY("app_name")).toHtmlEscaped();
    line += sep + DeploymentInfo::operatorLegalIdentity.toHtmlEscaped() + sep;
    line += a(QStringLiteral("mailto:") + DeploymentInfo::contactEmail, DeploymentInfo::contactEmail);
    line += sep + a(QStringLiteral("/docs/"), QStringLiteral("Документация"));
    line += sep + a(QStringLiteral("/public_offer.html"), QStringLiteral("Оферта"));
    line += sep + a(QStringLiteral("/privacy.html"), QStringLiteral("Политика"));
    line += sep + a(QStringLiteral("/consent.html"), QStringLiteral("Согласие на ПДн"));
    return QStringLiteral("<span style=\"color:%1;\">%2</span>").arg(rgba(muted), line);
}

void LegalFooter::openLink(const QString& target)
{
    // Site-relative targets such as /docs/ are passed on unchanged, as are mailto: ones.
    ShellText::openUrl(target);
}

void LegalFooter::rebuild()
{
    _label->setText(html());
    update();
}

void LegalFooter::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::LanguageChange) {
        rebuild();
    }
}

void LegalFooter::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QColor bg = palette().color(QPalette::Window);
    p.fillRect(rect(), bg);
    // The separator along the top edge uses the same lightness limit as the text, so both switch
    // together between light and dark.
    QColor border = bg.lightness() < 128 ? QColor(255, 255, 255, 40) : QColor(0, 0, 0, 30);
    p.setPen(border);
    p.drawLine(0, 0, width(), 0);
}

#include "moc_legal_footer.cpp"
