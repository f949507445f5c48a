/*
 * Shows a progress bar while the landing step runs and a welcome text afterwards. The constructor
 * builds both widgets and posts a callback that starts afterFirstFrame, which awaits the
 * _openLanding callable, clears _opening and emits openingFinished. Theme changes and the end of
 * the landing step both go through rebuild, which picks the visible widget from _opening.
 */
#include "screens/home/home_screen.h"

#include "app/frame_scheduler.h"
#include "app/frame/top_bar_actions_controller.h"
#include "app/session/post_auth_navigator.h"
#include "core/i18n/text_keys.h"
#include "core/storage/theme_customizer.h"
#include "core/utils/detach_task.h"
#include "ui/frame/shell_text.h"
#include "ui/frame/frame_colors.h"
#include "ui/frame/layout.h"

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QVBoxLayout>

HomeScreen::HomeScreen(QWidget* parent)
    : HomeScreen([]() { return PostAuthNavigator::instance().openHomeLanding(); }, parent)
{
}

HomeScreen::HomeScreen(OpenLanding openLanding, QWidget* parent)
    : QWidget(parent)
    , _openLanding(std::move(openLanding))
{
    setObjectName(QStringLiteral("HomeScreen"));
    _content = new QWidget;
    auto* col = new QVBoxLayout(_content);
    col->setContentsMargins(24, 24, 24, 24);
    col->setAlignment(Qt::AlignCenter);
    _progress = new QProgressBar(_content);
    // An empty range makes the bar a busy indicator without a percentage.
    _progress->setRange(0, 0);
    _progress->setTextVisible(false);
    _progress->setFixedWidth(160);
    col->addWidget(_progress, 0, Qt::AlignCenter);
    _welcome = new QLabel(_content);
    _welcome->setObjectName(QStringLiteral("Welcome"));
    QFont f = _welcome->font();
    f.setPixelSize(22);
    f.setBold(true);
    _welcome->setFont(f);
    _welcome->setAlignment(Qt::AlignCenter);
    col->addWidget(_welcome, 0, Qt::AlignCenter);

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    _frame = new Layout(_content, nullptr, true, this);
    lay->addWidget(_frame);

    _themeListener = ThemeCustomizer::addListener(this, [this](const ThemeCustomizer&, const ThemeCustomizer&) {
        rebuild();
    });
    rebuild();
    QPointer<HomeScreen> self(this);
    FrameScheduler::postFrame(this, [self] {
        if (self) {
            // The pointer is passed as a parameter, not captured: parameters are copied into the
            // coroutine frame, while captures would die with this temporary lambda at the first
            // suspension.
            detachTask([](auto self) -> QCoro::Task<> {
                if (self) {
                    co_await self->afterFirstFrame();
                }
            }(self));
        }
    });
}

HomeScreen::~HomeScreen()
{
    ThemeCustomizer::removeListener(_themeListener);
}

// Safe to repeat: text and colour are set afresh on each call, so a theme change reaches the label
// whichever widget is showing.
void HomeScreen::rebuild()
{
    _progress->setVisible(_opening);
    _welcome->setVisible(!_opening);
    _welcome->setText(ShellText::tr(TR_KEY("welcome")));
    _welcome->setStyleSheet(QStringLiteral("color: %1;").arg(FrameColors::contentForeground().name()));
}

QCoro::Task<void> HomeScreen::afterFirstFrame()
{
    QPointer<HomeScreen> self(this);
    if (auto* actions = TopBarActionsController::find()) {
        actions->clearActions();
    }
    if (_openLanding) {
        // The copy lives in the coroutine frame, so the callable and its captures outlast the page
        // if that is destroyed during the await.
        const auto openLanding = _openLanding;
        co_await openLanding();
    }
    // The page may have gone during the await; its members must not be touched then, and
    // openingFinished is not emitted.
    if (!self) {
        co_return;
    }
    _opening = false;
    rebuild();
    Q_EMIT openingFinished();
}

#include "moc_home_screen.cpp"
