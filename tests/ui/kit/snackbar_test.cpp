#include "core/errors/api_exception.h"
#include "core/i18n/text_keys.h"
#include "core/i18n/translator.h"
#include "core/messages/app_message_catalog.h"
#include "core/messages/app_tooltip_notifier.h"
#include "core/storage/theme_customizer.h"
#include "screens/shared/catalogue/catalogue_files.h"
#include "screens/shared/catalogue/catalogue_messages.h"
#include "screens/shared/documents/refused_files.h"
#include "ui/kit/overlay_host.h"
#include "ui/kit/snackbar_presenter.h"
#include "ui/kit/snackbar_queue.h"
#include "ui/kit/snackbar_view.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include "support/coro.h"
#include "support/languages.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>

namespace {

// A clock the test moves by hand.
struct FakeClock {
    qint64 now = 0;
    std::multimap<qint64, std::function<void()>> due;

    SnackbarQueue::Scheduler scheduler()
    {
        return [this](int ms, std::function<void()> cb) { due.emplace(now + ms, std::move(cb)); };
    }
    void advance(qint64 ms)
    {
        const qint64 until = now + ms;
        while (!due.empty() && due.begin()->first <= until) {
            auto node = due.extract(due.begin());
            now = node.key();
            node.mapped()();
        }
        now = until;
    }
};

ResolvedAppMessage msg(AppMessageStatus status, const char* text)
{
    return ResolvedAppMessage{status, QString::fromUtf8(text), std::nullopt};
}

} // namespace

TEST(SnackbarQueue, ShowsOneAtATimeInOrderWithItsTiming)
{
    FakeClock clock;
    SnackbarQueue queue(clock.scheduler());
    QStringList log;
    QObject::connect(&queue, &SnackbarQueue::phaseChanged, [&](SnackbarQueue::Phase p, const SnackbarQueue::Snackbar& s) {
        static const char* names[] = {"idle", "in", "shown", "out"};
        log << QStringLiteral("%1 %2 %3").arg(clock.now).arg(QString::fromUtf8(names[int(p)]), s.message.text);
    });

    queue.enqueue(QStringLiteral("Error"), msg(AppMessageStatus::error, "first"));
    queue.enqueue(QStringLiteral("Info"), msg(AppMessageStatus::info, "second"));
    clock.advance(500);
    queue.enqueue(QStringLiteral("Warning"), msg(AppMessageStatus::warn, "third"));
    clock.advance(20000);

    EXPECT_EQ(log, (QStringList{
                       "0 in first", "1000 shown first", "4000 out first", "5000 idle first",
                       "5000 in second", "6000 shown second", "9000 out second", "10000 idle second",
                       "10000 in third", "11000 shown third", "14000 out third", "15000 idle third",
                   }));
    EXPECT_EQ(queue.phase(), SnackbarQueue::Phase::Idle);
}

TEST(SnackbarQueue, TapDismissesTheShownOneAndTheNextFollows)
{
    FakeClock clock;
    SnackbarQueue queue(clock.scheduler());
    queue.enqueue(QStringLiteral("Error"), msg(AppMessageStatus::error, "first"));
    queue.enqueue(QStringLiteral("Info"), msg(AppMessageStatus::info, "second"));
    clock.advance(1500);
    queue.dismiss();
    EXPECT_EQ(queue.phase(), SnackbarQueue::Phase::Leaving);
    clock.advance(999);
    EXPECT_EQ(queue.current()->message.text, QStringLiteral("first")) << "the stale timer of the shown phase is ignored";
    clock.advance(1);
    EXPECT_EQ(queue.current()->message.text, QStringLiteral("second"));
    EXPECT_EQ(queue.phase(), SnackbarQueue::Phase::Entering);
}

// A message kept until closed stays shown; a newer one takes its place and
// it comes back after it; its close button (or a tap) dismisses it for good.
TEST(SnackbarQueue, AKeptMessageStaysUntilClosedAndMakesWayForNewerOnes)
{
    FakeClock clock;
    QWidget window;
    window.resize(800, 600);
    window.show();
    SnackbarPresenter presenter(&window, clock.scheduler());
    SnackbarQueue& queue = *presenter.queue();
    QStringList log;
    QObject::connect(&queue, &SnackbarQueue::phaseChanged, [&](SnackbarQueue::Phase p, const SnackbarQueue::Snackbar& s) {
        static const char* names[] = {"idle", "in", "shown", "out"};
        log << QStringLiteral("%1 %2 %3").arg(clock.now).arg(QString::fromUtf8(names[int(p)]), s.message.text);
    });
    ResolvedAppMessage kept = msg(AppMessageStatus::warn, "rows refused");
    kept.keptUntilClosed = true;

    presenter.showAppMessage(QStringLiteral("Warning"), kept);
    clock.advance(60000);
    presenter.showAppMessage(QStringLiteral("Info"), msg(AppMessageStatus::info, "saved"));
    clock.advance(20000);
    EXPECT_EQ(log, (QStringList{
                       "0 in rows refused", "1000 shown rows refused", "60000 out rows refused",
                       "61000 idle rows refused", "61000 in saved", "62000 shown saved", "65000 out saved",
                       "66000 idle saved", "66000 in rows refused", "67000 shown rows refused",
                   }));

    SnackbarView* view = presenter.currentView();
    ASSERT_NE(view, nullptr);
    auto* close = view->findChild<QToolButton*>(QStringLiteral("snackbarClose"));
    ASSERT_NE(close, nullptr);
    QTest::mouseClick(close, Qt::LeftButton);
    clock.advance(20000);
    EXPECT_EQ(queue.phase(), SnackbarQueue::Phase::Idle);
    EXPECT_TRUE(queue.waiting().isEmpty());
    EXPECT_EQ(log.last(), QStringLiteral("81000 idle rows refused"));
}

TEST(SnackbarPresenter, DrawsTheMessageInTheWindowOverlayWithItsStatusColour)
{
    FakeClock clock;
    QWidget window;
    window.resize(800, 600);
    window.show();
    SnackbarPresenter presenter(&window, clock.scheduler());
    AppMessageSink& sink = presenter;

    sink.showAppMessage(QStringLiteral("Warning"), msg(AppMessageStatus::warn, "Slow down"));
    SnackbarView* view = presenter.currentView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->title(), QStringLiteral("Warning"));
    EXPECT_EQ(view->text(), QStringLiteral("Slow down"));
    EXPECT_EQ(view->background().rgba(), 0xF2FF8F00u);
    EXPECT_EQ(SnackbarView::backgroundOf(AppMessageStatus::error).rgba(), 0xEBD32F2Fu);
    EXPECT_EQ(SnackbarView::backgroundOf(AppMessageStatus::info).rgba(), 0xEB388E3Cu);
    EXPECT_EQ(OverlayHost::of(&window), OverlayHost::of(view));
    EXPECT_LE(view->geometry().bottom(), 600);
    EXPECT_GT(view->geometry().top(), 300) << "floating at the bottom";

    clock.advance(5000);
    EXPECT_EQ(presenter.currentView(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(OverlayHost::of(&window)->entries().isEmpty());
}

// A message raised while a modal dialog is open is not drawn in the
// window's overlay, under the dialog, but in a window of its own over the
// bottom of the main window; the dialog keeps the focus, a tap still
// dismisses the message, and it outlives the dialog.
TEST(SnackbarPresenter, FloatsAboveAnOpenModalDialog)
{
    FakeClock clock;
    QWidget window;
    window.setGeometry(100, 100, 800, 600);
    window.show();
    SnackbarPresenter presenter(&window, clock.scheduler());
    auto* dialog = new QDialog(&window);
    dialog->setWindowModality(Qt::WindowModal);
    auto* field = new QLineEdit(dialog);
    dialog->setGeometry(250, 150, 400, 500);
    dialog->show();
    dialog->activateWindow();
    field->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeModalWidget(), dialog);

    presenter.showAppMessage(QStringLiteral("Error"), msg(AppMessageStatus::error, "Must be three numbers"));
    SnackbarView* view = presenter.currentView();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isWindow());
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(OverlayHost::of(&window)->entries().size(), 0) << "nothing left under the dialog";
    const QRect shown(view->mapToGlobal(QPoint(0, 0)), view->size());
    const QRect main(window.mapToGlobal(QPoint(0, 0)), window.size());
    EXPECT_TRUE(main.contains(shown)) << "over the main window";
    EXPECT_GT(shown.top(), main.center().y()) << "at its bottom";
    EXPECT_EQ(QApplication::focusWidget(), field) << "the dialog keeps the focus";

    // The main window moves: the message goes with it.
    window.move(140, 100);
    QApplication::processEvents();
    EXPECT_EQ(view->mapToGlobal(QPoint(0, 0)) - window.mapToGlobal(QPoint(0, 0)), shown.topLeft() - main.topLeft());

    // The dialog closes first: the message is still shown, then goes.
    delete dialog;
    QApplication::processEvents();
    ASSERT_EQ(presenter.currentView(), view);
    EXPECT_TRUE(view->isVisible());
    QTest::mouseClick(view, Qt::LeftButton, {}, view->rect().center());
    clock.advance(5000);
    EXPECT_EQ(presenter.currentView(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.findChildren<SnackbarView*>().isEmpty());
}

// Every kind of window open over the main one lifts the message above it:
// modal to the application or to the window, not modal at all, parented to
// the main window or to nothing. A tap still reaches the message, and
// whatever is open keeps the focus.
TEST(SnackbarPresenter, FloatsAboveEveryKindOfOpenWindow)
{
    struct Case {
        const char* name;
        bool parented;
        Qt::WindowModality modality;
        bool dialog; // else a plain window (a preview window)
    } cases[] = {
        {"application-modal dialog without a parent", false, Qt::ApplicationModal, true},
        {"application-modal dialog of the window", true, Qt::ApplicationModal, true},
        {"dialog of the window that is not modal", true, Qt::NonModal, true},
        {"dialog without a parent that is not modal", false, Qt::NonModal, true},
        {"window of its own", false, Qt::NonModal, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeClock clock;
        QWidget window;
        window.setGeometry(100, 100, 800, 600);
        window.show();
        SnackbarPresenter presenter(&window, clock.scheduler());
        std::unique_ptr<QWidget> open(c.dialog ? new QDialog(c.parented ? &window : nullptr)
                                               : new QWidget(nullptr, Qt::Window));
        open->setWindowModality(c.modality);
        auto* field = new QLineEdit(open.get());
        open->setGeometry(250, 150, 400, 500);
        open->show();
        open->activateWindow();
        field->setFocus();
        QApplication::processEvents();

        presenter.showAppMessage(QStringLiteral("Error"), msg(AppMessageStatus::error, "The factor must be positive"));
        SnackbarView* view = presenter.currentView();
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(view->isWindow());
        EXPECT_TRUE(view->isVisible());
        EXPECT_TRUE(OverlayHost::of(&window) == nullptr || OverlayHost::of(&window)->entries().isEmpty());
        const QRect shown(view->mapToGlobal(QPoint(0, 0)), view->size());
        const QRect main(window.mapToGlobal(QPoint(0, 0)), window.size());
        EXPECT_TRUE(main.contains(shown));
        EXPECT_GT(shown.top(), main.center().y());
        EXPECT_EQ(QApplication::focusWidget(), field);
        clock.advance(SnackbarQueue::animationMs);
        QTest::mouseClick(view, Qt::LeftButton, {}, view->rect().center());
        EXPECT_EQ(presenter.queue()->phase(), SnackbarQueue::Phase::Leaving);
        clock.advance(SnackbarQueue::animationMs);
        EXPECT_EQ(presenter.currentView(), nullptr);
        open.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A message shown in the window's overlay moves above a window opened while
// it is shown, at the same place, with its fade and its timing going on; a
// window opened over a floating message leaves it on top. A menu that pops
// up moves nothing.
TEST(SnackbarPresenter, RisesAboveAWindowOpenedWhileItIsShown)
{
    FakeClock clock;
    QWidget window;
    window.setGeometry(100, 100, 800, 600);
    window.show();
    SnackbarPresenter presenter(&window, clock.scheduler());
    presenter.showAppMessage(QStringLiteral("Error"), msg(AppMessageStatus::error, "No connection"));
    SnackbarView* view = presenter.currentView();
    ASSERT_NE(view, nullptr);
    ASSERT_FALSE(view->isWindow());
    ASSERT_TRUE(OverlayHost::of(&window)->contains(view));
    const QRect inOverlay(view->mapToGlobal(QPoint(0, 0)), view->size());

    QMenu menu(&window);
    menu.addAction(QStringLiteral("Copy"));
    menu.popup(window.mapToGlobal(QPoint(40, 40)));
    QApplication::processEvents();
    EXPECT_FALSE(view->isWindow()) << "a menu is no window over the main one";
    menu.hide();

    clock.advance(SnackbarQueue::animationMs);
    auto* dialog = new QDialog(&window);
    dialog->setGeometry(250, 150, 400, 500);
    dialog->open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return presenter.currentView() && presenter.currentView()->isWindow(); }, 30000));
    EXPECT_EQ(presenter.currentView(), view) << "the same message, not a new one";
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(QRect(view->mapToGlobal(QPoint(0, 0)), view->size()), inOverlay);
    EXPECT_TRUE(OverlayHost::of(&window)->entries().isEmpty());
    EXPECT_EQ(presenter.queue()->phase(), SnackbarQueue::Phase::Shown);

    // A second window opened over the floating message.
    auto* preview = new QWidget(nullptr, Qt::Window);
    preview->setGeometry(200, 120, 500, 560);
    preview->show();
    QApplication::processEvents();
    EXPECT_TRUE(view->isVisible());

    clock.advance(5000);
    EXPECT_EQ(presenter.currentView(), nullptr);
    delete preview;
    delete dialog;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.findChildren<SnackbarView*>().isEmpty());
}

// A tap dismisses a floating message while its dialog is still open.
TEST(SnackbarPresenter, FloatingMessageTakesATapOverItsDialog)
{
    FakeClock clock;
    QWidget window;
    window.resize(800, 600);
    window.show();
    SnackbarPresenter presenter(&window, clock.scheduler());
    QDialog dialog(&window);
    dialog.setWindowModality(Qt::WindowModal);
    dialog.resize(300, 200);
    dialog.show();
    QApplication::processEvents();

    presenter.showAppMessage(QStringLiteral("Info"), msg(AppMessageStatus::info, "Payment confirmed"));
    SnackbarView* view = presenter.currentView();
    ASSERT_NE(view, nullptr);
    clock.advance(SnackbarQueue::animationMs);
    EXPECT_EQ(presenter.queue()->phase(), SnackbarQueue::Phase::Shown);
    QTest::mouseClick(view, Qt::LeftButton, {}, view->rect().center());
    EXPECT_EQ(presenter.queue()->phase(), SnackbarQueue::Phase::Leaving);
}

TEST(SnackbarPresenter, IsTheNotifiersHostWhileItsWindowLives)
{
    auto* window = new QWidget;
    window->resize(640, 480);
    window->show();
    SnackbarPresenter* presenter = SnackbarPresenter::install(window);
    EXPECT_EQ(AppTooltipNotifier::instance().sink(), presenter);

    AppTooltipNotifier::instance().showErrorText(QStringLiteral("Disk full"));
    ASSERT_NE(presenter->currentView(), nullptr);
    EXPECT_EQ(presenter->currentView()->text(), QStringLiteral("Disk full"));
    EXPECT_EQ(presenter->currentView()->background().rgba(), 0xEBD32F2Fu);

    delete window;
    EXPECT_EQ(AppTooltipNotifier::instance().sink(), nullptr);
    AppTooltipNotifier::instance().showErrorText(QStringLiteral("only logged"));
}

// A message about a dialog's action is a window of the dialog in front, not
// of the main window: a window of the main window is blocked by the modal
// dialog (the user's tap on it, the close button of a warning kept until
// closed, never arrive) and window managers stack it with the main window,
// under the dialog. When that dialog closes the message stays, with the
// window now in front, or over the main window alone.
TEST(SnackbarPresenter, AFloatingMessageBelongsToTheDialogInFront)
{
    FakeClock clock;
    QWidget window;
    window.setGeometry(100, 100, 800, 600);
    window.show();
    SnackbarPresenter presenter(&window, clock.scheduler());
    // As the kit's dialogs are: modal to the window that opens them.
    auto openDialog = [](QWidget* over) {
        auto* dialog = new QDialog(over);
        dialog->setGeometry(250, 150, 400, 500);
        dialog->open();
        dialog->activateWindow();
        QApplication::processEvents();
        return dialog;
    };
    // A tap as the window system delivers it.
    auto tap = [](SnackbarView* view) {
        QTest::mouseClick(view->windowHandle(), Qt::LeftButton, {}, view->rect().center());
    };
    ResolvedAppMessage kept = msg(AppMessageStatus::warn, "Rows refused");
    kept.keptUntilClosed = true;

    QDialog* edit = openDialog(&window);
    presenter.showAppMessage(QStringLiteral("Error"), msg(AppMessageStatus::error, "Product not found"));
    SnackbarView* view = presenter.currentView();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->isWindow());
    EXPECT_EQ(view->parentWidget(), edit);
    clock.advance(SnackbarQueue::animationMs);
    tap(view);
    EXPECT_EQ(presenter.queue()->phase(), SnackbarQueue::Phase::Leaving) << "the tap was blocked by the dialog";
    clock.advance(SnackbarQueue::animationMs);

    // A warning kept until closed, then a dialog opened from the first one.
    presenter.showAppMessage(QStringLiteral("Warning"), kept);
    view = presenter.currentView();
    ASSERT_NE(view, nullptr);
    QDialog* picker = openDialog(edit);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->parentWidget() == picker; }, 30000));
    EXPECT_TRUE(view->isVisible());

    // The picker closes: the warning goes with the edit dialog; that one
    // closes: it stays over the main window.
    delete picker;
    QApplication::processEvents();
    ASSERT_EQ(presenter.currentView(), view);
    EXPECT_EQ(view->parentWidget(), edit);
    EXPECT_TRUE(view->isVisible());
    delete edit;
    QApplication::processEvents();
    ASSERT_EQ(presenter.currentView(), view);
    EXPECT_TRUE(view->isWindow());
    EXPECT_EQ(view->parentWidget(), &window);
    EXPECT_TRUE(view->isVisible());
    auto* close = view->findChild<QToolButton*>(QStringLiteral("snackbarClose"));
    ASSERT_NE(close, nullptr);
    close->click();
    EXPECT_EQ(presenter.queue()->phase(), SnackbarQueue::Phase::Leaving);
    clock.advance(SnackbarQueue::animationMs);
    EXPECT_EQ(presenter.currentView(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// After a change of language the message shown and those waiting are in the
// new language: the title always; the text where it is the program's own
// (a translation, an error or an event of the catalogs, a text made of them
// such as an import's outcome kept until closed) or the service sent it in
// both languages; words the service sent in one language and data stay.
TEST(SnackbarPresenter, MessagesFollowALanguageChange)
{
    ThemeCustomizer::resetForTesting();
    morlan::test::ScopedLanguage english(morlan::test::kEn);
    ASSERT_TRUE(english.loaded);
    ASSERT_TRUE(morlan::test::runSync(AppMessageCatalog::instance().changeLanguage(morlan::test::kEn)));
    const auto switchTo = [](const Language& language) {
        morlan::test::runSync(ThemeCustomizer::changeLanguage(language));
        ThemeCustomizer::notify();
    };
    const auto serviceError = [](std::optional<QList<AppErrorText>> texts) {
        return std::make_exception_ptr(ApiException(404, 30010, 5, QStringLiteral("Product not found"), texts));
    };

    struct Case {
        const char* name;
        std::function<void()> show;
        // The title and text once in Russian.
        QString title;
        QString text;
    };
    const QList<Case> cases = {
        {"a failure of the catalog",
         [] {
             AppTooltipNotifier::instance().showErrorFromException(std::make_exception_ptr(std::runtime_error("x")),
                                                                   ERR_KEY("root.update_product.failed"));
         },
         QStringLiteral("Ошибка"), QString()},
        {"the text of a translation key",
         [] { AppTooltipNotifier::instance().showKey(AppMessageStatus::info, TR_KEY("ws_stock_deleted")); },
         QStringLiteral("Готово"), QString()},
        {"a message that is the text of its key",
         [] {
             AppTooltipNotifier::instance().showResolved(ResolvedAppMessage{
                 AppMessageStatus::info, Translator::translate(TR_KEY("copied")), TR_KEY("copied")});
         },
         QStringLiteral("Готово"), QString()},
        {"the service's words in both languages",
         [&] {
             AppTooltipNotifier::instance().showErrorFromException(
                 serviceError(QList<AppErrorText>{{QStringLiteral("en"), QStringLiteral("Product not found")},
                                                  {QStringLiteral("ru"), QStringLiteral("Товар не найден")}}));
         },
         QStringLiteral("Ошибка"), QStringLiteral("Товар не найден")},
        {"the service's words in one language", [&] { AppTooltipNotifier::instance().showErrorFromException(serviceError(std::nullopt)); },
         QStringLiteral("Ошибка"), QStringLiteral("Product not found")},
        {"an import's outcome kept until closed",
         [] { CatalogueMessages::imported(3, {QStringLiteral("line 6: the manufacturer 77 is not in the directory")}); },
         QStringLiteral("Внимание"),
         QStringLiteral("Товары загружены (3)\nНе загружено строк: 1\nline 6: the manufacturer 77 is not in the "
                        "directory")},
        {"the files a pick refused, kept until closed",
         [] {
             RefusedFiles refused;
             refused.add(QStringLiteral("c_empty.txt"), RefusedFiles::emptyKey);
             refused.show();
         },
         QStringLiteral("Ошибка"), QStringLiteral("Эти файлы не добавлены:\nc_empty.txt: файл пустой")},
        {"an empty file given to import",
         [] {
             (void)CatalogueFiles::normaliseCsvImport(QByteArray(), [](const QByteArray&) { return CsvImportResult(); }, {});
         },
         QStringLiteral("Ошибка"), QStringLiteral("Файл пуст: загружать нечего")},
        {"a plain text", [] { AppTooltipNotifier::instance().showErrorText(QStringLiteral("Disk full")); },
         QStringLiteral("Ошибка"), QStringLiteral("Disk full")},
    };
    // Russian texts of the catalogs, read once the language is switched.
    const auto russianOf = [](const Case& c) -> QString {
        if (!c.text.isEmpty())
            return c.text;
        if (QString(c.name) == QLatin1String("a failure of the catalog"))
            return *AppMessageCatalog::instance().textByErrorKey(ERR_KEY("root.update_product.failed"));
        if (QString(c.name) == QLatin1String("the text of a translation key"))
            return Translator::translate(TR_KEY("ws_stock_deleted"));
        return Translator::translate(TR_KEY("copied"));
    };

    for (const bool waiting : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (waiting ? ", waiting" : ", shown"));
            FakeClock clock;
            QWidget window;
            window.resize(800, 600);
            window.show();
            SnackbarPresenter presenter(&window, clock.scheduler());
            AppTooltipNotifier::instance().setSink(&presenter);
            if (waiting) {
                AppTooltipNotifier::instance().showErrorText(QStringLiteral("First"));
            }
            c.show();
            const QString englishText = waiting ? presenter.queue()->waiting().value(0).message.text
                                                : presenter.currentView()->text();
            switchTo(morlan::test::kRu);
            if (waiting) {
                presenter.queue()->dismiss();
                clock.advance(SnackbarQueue::animationMs);
            }
            SnackbarView* view = presenter.currentView();
            ASSERT_NE(view, nullptr);
            EXPECT_EQ(view->title(), c.title);
            EXPECT_EQ(view->text(), russianOf(c));
            if (c.text.isEmpty()) {
                EXPECT_NE(view->text(), englishText);
            }
            EXPECT_GE(view->height(), view->heightForWidth(view->width())) << "placed for its new text";
            switchTo(morlan::test::kEn);
            EXPECT_EQ(view->text(), englishText);
            AppTooltipNotifier::instance().clearSink(&presenter);
        }
    }
    ThemeCustomizer::resetForTesting();
    AppMessageCatalog::instance().clear();
}
