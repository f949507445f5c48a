/*
 * Builds the About dialog and fills it in two stages. showAboutProgramModal puts an
 * AboutProgramBody into a dialog and shows it with the body's waiting page, while a detached
 * coroutine loads the versions through AboutInfo and hands them to showInfo. That builds the full
 * page, adds it to the same stack and switches to it, so the description, features and contact
 * also appear only once the load has ended. The small helpers in the unnamed namespace make the
 * labels and rows of that page.
 */
#include "ui/frame/about_program_modal.h"

#include "app/service_locator.h"
#include "core/i18n/text_keys.h"
#include "domain/system/check_use_cases.h"
#include "ui/kit/form_modal_template.h"
#include "ui/frame/deployment_info.h"
#include "core/utils/detach_task.h"
#include "ui/frame/shell_text.h"
#include "ui/frame/frame_colors.h"
#include "ui/frame/frame_divider.h"
#include "ui/frame/frame_icons.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

// QColor reads this number as RGB and ignores its top byte, so the colour is opaque; name() gives
// "#1e88e5", the form the style sheets below take.
const QColor kAccent(0xFF1E88E5);

// Word wrap is on by default, so a long translation folds instead of widening the dialog; a caller
// that needs a single line turns it off afterwards, as versionRow does.
QLabel* text(const QString& value, QWidget* parent, int px = 14, QFont::Weight weight = QFont::Normal)
{
    auto* l = new QLabel(value, parent);
    QFont f = l->font();
    f.setPixelSize(px);
    f.setWeight(weight);
    l->setFont(f);
    l->setWordWrap(true);
    return l;
}

QLabel* sectionTitle(const QString& key, QWidget* parent)
{
    auto* l = text(ShellText::tr(key), parent, 15, QFont::Bold);
    l->setStyleSheet(QStringLiteral("color: %1;").arg(kAccent.name()));
    return l;
}

QWidget* featureItem(char32_t icon, const QString& key, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 2, 0, 2);
    h->setSpacing(10);
    auto* glyph = new QLabel(FrameIcons::glyph(icon), row);
    glyph->setFont(FrameIcons::font(16));
    glyph->setStyleSheet(QStringLiteral("color: %1;").arg(kAccent.name()));
    h->addWidget(glyph, 0, Qt::AlignTop);
    h->addWidget(text(ShellText::tr(key), row), 1);
    return row;
}

// The label takes the spare width and wraps, while the value stays whole at the right edge. The
// value's object name is built from the key, not from the translated text, so it does not change
// with the language.
QWidget* versionRow(const QString& key, const QString& value, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 2, 0, 2);
    auto* label = text(ShellText::tr(key), row);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(FrameColors::muted().name()));
    h->addWidget(label, 1);
    auto* v = text(value, row, 14, QFont::Bold);
    v->setObjectName(QStringLiteral("version:") + key);
    v->setWordWrap(false);
    h->addWidget(v);
    return row;
}

} // namespace

AboutProgramBody::AboutProgramBody(QWidget* parent)
    : QWidget(parent)
    , _stack(new QStackedLayout(this))
{
    setObjectName(QStringLiteral("AboutProgramBody"));
    auto* waiting = new QWidget(this);
    waiting->setFixedHeight(200);
    auto* w = new QVBoxLayout(waiting);
    auto* progress = new QProgressBar(waiting);
    // An empty range turns the bar into a busy indicator: the load reports no progress to show.
    progress->setRange(0, 0);
    progress->setTextVisible(false);
    progress->setFixedWidth(120);
    w->addWidget(progress, 0, Qt::AlignCenter);
    _stack->addWidget(waiting);
}

void AboutProgramBody::showInfo(const AboutInfo& info)
{
    _info = info;
    QWidget* content = buildContent(info);
    // Adding a page to a stack that already has one does not show it, so the switch from the
    // waiting page has to be made explicitly.
    _stack->addWidget(content);
    _stack->setCurrentWidget(content);
    // Set before the signal, so that a slot connected to loaded() already finds isLoaded() true
    // and serverVersion() filled in.
    _loaded = true;
    Q_EMIT loaded();
}

QWidget* AboutProgramBody::buildContent(const AboutInfo& info)
{
    // The dialog's frame scrolls the body.
    auto* body = new QWidget(this);
    auto* col = new QVBoxLayout(body);
    col->setContentsMargins(4, 4, 4, 4);
    col->setSpacing(8);

    auto* tile = new QLabel(FrameIcons::glyph(0xE529), body);
    tile->setFont(FrameIcons::font(30));
    tile->setFixedSize(64, 64);
    tile->setAlignment(Qt::AlignCenter);
    // The tile's background is the accent at alpha 36 of 255, about 14 %. name() would drop the
    // alpha, so the parts are written out one by one: "rgba(30,136,229,36)", with the glyph itself
    // in the opaque "#1e88e5".
    QColor tint = kAccent;
    tint.setAlpha(36);
    tile->setStyleSheet(QStringLiteral("background: rgba(%1,%2,%3,%4); color: %5; border-radius: 14px;")
                            .arg(tint.red()).arg(tint.green()).arg(tint.blue()).arg(tint.alpha())
                            .arg(kAccent.name()));
    col->addWidget(tile, 0, Qt::AlignHCenter);

    auto* name = text(ShellText::tr(TR_KEY("app_name")), body, 20, QFont::Bold);
    name->setAlignment(Qt::AlignCenter);
    col->addWidget(name);
    auto* tagline = text(ShellText::tr(TR_KEY("about_program_tagline")), body);
    tagline->setAlignment(Qt::AlignCenter);
    tagline->setStyleSheet(QStringLiteral("color: %1;").arg(FrameColors::muted().name()));
    col->addWidget(tagline);
    auto* intro = text(ShellText::tr(TR_KEY("about_program_intro")), body);
    intro->setAlignment(Qt::AlignJustify);
    col->addWidget(intro);

    col->addWidget(frameDivider(body));
    col->addWidget(sectionTitle(TR_KEY("about_program_features_title"), body));
    // Rows appear in the order of this table; a new feature needs only a glyph code and a text key
    // here.
    const std::pair<char32_t, QString> features[] = {
        {0xE290, TR_KEY("about_program_feature_orgs")},         {0xE129, TR_KEY("about_program_feature_products")},
        {0xE3E6, TR_KEY("about_program_feature_warehouse")},    {0xE05F, TR_KEY("about_program_feature_journals")},
        {0xE304, TR_KEY("about_program_feature_supply_plans")}, {0xE311, TR_KEY("about_program_feature_reports")},
        {0xE1A4, TR_KEY("about_program_feature_team")},         {0xE3A2, TR_KEY("about_program_feature_crossplatform")},
    };
    for (const auto& [icon, key] : features) {
        col->addWidget(featureItem(icon, key, body));
    }

    col->addWidget(frameDivider(body));
    col->addWidget(sectionTitle(TR_KEY("about_program_versions_title"), body));
    col->addWidget(versionRow(TR_KEY("client_version"), info.client, body));
    col->addWidget(versionRow(TR_KEY("server_version"), info.server, body));

    col->addWidget(frameDivider(body));
    col->addWidget(sectionTitle(TR_KEY("about_program_contact_title"), body));
    auto* message = text(ShellText::tr(TR_KEY("about_program_contact_message")), body);
    message->setStyleSheet(QStringLiteral("color: %1;").arg(FrameColors::muted().name()));
    col->addWidget(message);
    auto* mailRow = new QWidget(body);
    auto* mh = new QHBoxLayout(mailRow);
    mh->setContentsMargins(0, 0, 0, 0);
    auto* mailIcon = new QLabel(FrameIcons::glyph(0xE10F), mailRow);
    mailIcon->setFont(FrameIcons::font(16));
    mailIcon->setStyleSheet(QStringLiteral("color: %1;").arg(kAccent.name()));
    mh->addWidget(mailIcon);
    auto* mail = text(DeploymentInfo::supportEmail, mailRow, 14, QFont::Bold);
    mail->setTextInteractionFlags(Qt::TextSelectableByMouse);
    mail->setStyleSheet(QStringLiteral("color: %1;").arg(kAccent.name()));
    mh->addWidget(mail, 1);
    col->addWidget(mailRow);
    // Takes up the height left over when the dialog is taller than the text, so the rows keep
    // together at the top.
    col->addStretch(1);
    return body;
}

QWidget* showAboutProgramModal(QWidget* context)
{
    auto* body = new AboutProgramBody;
    FormModalTemplate::Options options;
    options.title = ShellText::tr(TR_KEY("about_program"));
    options.sizing.width = 460;
    options.sizing.maxWidth = 520;
    options.sizing.minWidth = 520; // limited by the kit to the width in use
    options.sizing.minHeight = 480;
    options.sizing.maxHeightFactor = 0.9;
    auto* dialog = new FormModalTemplate(context, body, options);
    dialog->setObjectName(QStringLiteral("AboutProgramDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();

    // The dialog deletes itself on closing, possibly while the versions are still loading; the
    // guard then turns null, where a plain pointer would dangle.
    QPointer<AboutProgramBody> guard(body);
    // The guard is passed as a parameter, not captured: parameters are copied into the coroutine's
    // frame, whereas captures live in the lambda object, a temporary that is gone once this
    // statement ends, even if the coroutine is still suspended.
    detachTask([](auto guard) -> QCoro::Task<> {
        auto health = []() -> QCoro::Task<HealthStatus> {
            co_return co_await getIt().get<CheckUseCases>().health();
        };
        const AboutInfo info = co_await AboutInfo::load(health, &ShellText::tr);
        // Checked after the await, since the body can be destroyed during it; a closed dialog
        // simply drops the result.
        if (guard) {
            guard->showInfo(info);
        }
    }(guard));
    return dialog;
}

#include "moc_about_program_modal.cpp"
