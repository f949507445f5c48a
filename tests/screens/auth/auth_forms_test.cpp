// The rules of the sign-in forms, the Enter key and the sign-in frame,
// without a service.

#include "app/forms/form_text_controller.h"
#include "app/forms/my_email_validator.h"
#include "app/forms/my_form_validator.h"
#include "app/forms/my_length_validator.h"
#include "app/forms/my_name_validator.h"
#include "app/forms/my_russian_email_validator.h"
#include "app/oauth/desktop_oauth_browser.h"
#include "app/oauth/oauth_addresses.h"
#include "app/url_service.h"
#include "core/config/app_assets.h"
#include "core/messages/app_message_sink.h"
#include "core/messages/app_tooltip_notifier.h"
#include "screens/auth/auth_layout.h"
#include "screens/auth/auth_picture.h"
#include "screens/auth/verify_email_screen.h"
#include "ui/kit/morlan_text_field.h"
#include "ui/kit/my_form.h"

#include "support/coro.h"
#include "support/wait.h"

#include <QLineEdit>
#include <QVBoxLayout>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using morlan::test::kWaitMs;

namespace {

// The program's assets read from the source tree while it lives: the
// sign-in picture is read once per process, by whichever test shows a
// sign-in page first, so each of them reads it from there.
struct SourceAssets {
    SourceAssets() { AppAssets::setBaseDir(QStringLiteral(MORLAN_SOURCE_DIR)); }
    ~SourceAssets() { AppAssets::setBaseDir({}); }
};

class ShownTexts : public AppMessageSink {
public:
    void showAppMessage(const QString &, const ResolvedAppMessage &message) override { shown << message.text; }
    QStringList shown;
};

// A form of the sign-up shape: name, e-mail, password, confirmation.
struct SignUpLikeForm {
    MyFormValidator v;
    QWidget window;
    MyForm *form = nullptr;
    int submits = 0;
    QList<MorlanTextField *> fields;

    SignUpLikeForm()
    {
        v.addField(QStringLiteral("name"), new FormTextController, {std::make_shared<MyNameValidator>(2, 50)},
                   QStringLiteral("Name"));
        v.addField(QStringLiteral("email"), new FormTextController, {std::make_shared<MyRussianEmailValidator>()},
                   QStringLiteral("Email"));
        v.addField(QStringLiteral("password"), new FormTextController,
                   {std::make_shared<MyLengthValidator>(std::nullopt, 8, 128)});
        v.addField(QStringLiteral("confirm_password"), new FormTextController,
                   {std::make_shared<MyLengthValidator>(std::nullopt, 8, 128)});
        form = new MyForm(&v, [this] { ++submits; }, &window);
        auto *column = new QVBoxLayout(form);
        for (const QString &name : v.fieldNames()) {
            auto *f = new MorlanTextField(v.getController(name), v.getValidation(name), {}, form);
            column->addWidget(f);
            form->addField(f);
            fields << f;
        }
    }
    void set(const QString &name, const QString &text) { v.getController(name)->setText(text); }
};

} // namespace

TEST(FormRules, LengthAndNameMessages)
{
    const MyLengthValidator password(std::nullopt, 8, 128);
    EXPECT_EQ(password.validate(QString(7, QLatin1Char('x'))), QStringLiteral("Longer than 8 characters"));
    EXPECT_EQ(password.validate(QString(8, QLatin1Char('x'))), std::nullopt);
    EXPECT_EQ(password.validate(QString(128, QLatin1Char('x'))), std::nullopt);
    EXPECT_EQ(password.validate(QString(129, QLatin1Char('x'))), QStringLiteral("Lesser than 128 characters"));
    EXPECT_EQ(password.validate(std::nullopt), std::nullopt);

    const MyLengthValidator code(6, std::nullopt, std::nullopt, true);
    EXPECT_EQ(code.validate(QStringLiteral("12345")), QStringLiteral("Need 6 characters"));
    EXPECT_EQ(MyLengthValidator(6, std::nullopt, std::nullopt).validate(QStringLiteral("1")),
              QStringLiteral("Need exact 6 characters"));

    const MyNameValidator name(2, 50);
    EXPECT_EQ(name.validate(QStringLiteral("A")), QStringLiteral("Name should be at least 2 characters long"));
    EXPECT_EQ(name.validate(QString(51, QLatin1Char('a'))), QStringLiteral("Name should be at most 50 characters long"));
    // Blanks around a name do not make it longer.
    EXPECT_EQ(name.validate(QStringLiteral("  A  ")), QStringLiteral("Name should be at least 2 characters long"));

    EXPECT_EQ(MyEmailValidator().validate(QString()), std::nullopt);
    EXPECT_TRUE(MyEmailValidator().validate(QStringLiteral("nope")).has_value());
    EXPECT_TRUE(MyRussianEmailValidator().validate(QStringLiteral("a@x.com")).has_value());
    EXPECT_EQ(MyRussianEmailValidator().validate(QStringLiteral("a@x.ru")), std::nullopt);
}

TEST(FormValidator, RequiredLabelsAndTheFirstMessage)
{
    ShownTexts sink;
    AppTooltipNotifier::instance().setSink(&sink);
    SignUpLikeForm f;
    f.set(QStringLiteral("name"), QStringLiteral("   "));
    f.set(QStringLiteral("email"), QStringLiteral("ann@x.ru"));
    f.set(QStringLiteral("password"), QStringLiteral("password1"));

    EXPECT_FALSE(f.v.validateForm());
    // A name of blanks is no name.
    EXPECT_EQ(f.fields[0]->errorText(), QStringLiteral("Name is required"));
    EXPECT_EQ(f.fields[1]->errorText(), QString());
    EXPECT_EQ(f.fields[3]->errorText(), QStringLiteral("Confirm_password is required"));
    ASSERT_EQ(sink.shown.size(), 1);
    EXPECT_EQ(sink.shown.first(), QStringLiteral("Name is required"));

    // Service messages win over the rules and keep the order they came in.
    f.set(QStringLiteral("name"), QStringLiteral("Ann"));
    f.set(QStringLiteral("confirm_password"), QStringLiteral("password1"));
    f.v.addErrors(QMap<QString, QVariant>{{QStringLiteral("password"), QStringList{QStringLiteral("first"), QStringLiteral("second")}}});
    f.v.addErrors(QMap<QString, QString>{{QStringLiteral("email"), QStringLiteral("taken")}});
    EXPECT_FALSE(f.v.validateForm());
    EXPECT_EQ(f.fields[2]->errorText(), QStringLiteral("first"));
    EXPECT_EQ(f.fields[1]->errorText(), QStringLiteral("taken"));
    EXPECT_EQ(sink.shown.last(), QStringLiteral("first"));

    // Success empties the fields, the messages and the service errors.
    f.v.clearFormData();
    EXPECT_FALSE(f.v.hasErrors());
    EXPECT_EQ(f.v.getData().value(QStringLiteral("name")), QString());
    EXPECT_EQ(f.fields[2]->errorText(), QString());

    // Without a form on screen the form does not pass.
    f.form->detach();
    f.set(QStringLiteral("name"), QStringLiteral("Ann"));
    EXPECT_FALSE(f.v.validateForm());
    AppTooltipNotifier::instance().clearSink(&sink);
}

TEST(FormValidator, EnterSubmitsOnceUnlessAButtonHasTheFocus)
{
    SignUpLikeForm f;
    auto *button = new QPushButton(QStringLiteral("x"), f.form);
    f.form->layout()->addWidget(button);
    f.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.window));

    QLineEdit *edit = f.fields[0]->lineEdit();
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClick(edit, Qt::Key_Enter, Qt::KeypadModifier);
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
    QCoreApplication::sendEvent(edit, &repeat);
    EXPECT_EQ(f.submits, 2);

    button->setFocus();
    QTest::keyClick(button, Qt::Key_Return);
    EXPECT_EQ(f.submits, 2);
}

TEST(VerifyEmailScreen, CodeInputKeepsSixDigits)
{
    EXPECT_EQ(VerifyEmailScreen::codeInput(QStringLiteral("12a3-45 6789")), QStringLiteral("123456"));
    EXPECT_EQ(VerifyEmailScreen::codeInput(QStringLiteral("abc")), QString());
}

TEST(AuthLayout, NarrowingKeepsWhatWasTyped)
{
    const SourceAssets assets;
    auto *content = new QWidget;
    auto *edit = new QLineEdit(content);
    edit->setText(QStringLiteral("typed"));
    AuthLayout layout(content);
    layout.resize(1000, 700);
    layout.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&layout));
    EXPECT_FALSE(layout.isNarrow());
    EXPECT_LE(layout.card()->width(), 520);

    layout.resize(400, 700);
    QCoreApplication::processEvents();
    EXPECT_TRUE(layout.isNarrow());
    EXPECT_EQ(layout.child(), content);
    EXPECT_EQ(edit->text(), QStringLiteral("typed"));
    EXPECT_LE(layout.card()->width(), 400 - 32);
}

TEST(AuthLayout, ResizingClosesTheLanguageMenu)
{
    const SourceAssets assets;
    AuthLayout layout(new QWidget);
    layout.resize(1000, 700);
    layout.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&layout));
    ASSERT_NE(layout.languageMenu(), nullptr);
    layout.languageMenu()->open();
    ASSERT_TRUE(layout.languageMenu()->isOpen());
    layout.resize(900, 700);
    QCoreApplication::processEvents();
    EXPECT_FALSE(layout.languageMenu()->isOpen());
}

TEST(AuthPicture, FitsIntoTheAreaScaledDownNeverCropped)
{
    struct Case {
        QSize picture, area, fitted;
    };
    const Case cases[] = {
        {{1920, 1200}, {1280, 800}, {1280, 800}},  // same shape, smaller area
        {{1920, 1200}, {1280, 1000}, {1280, 800}}, // taller area: the width decides
        {{1920, 1200}, {3000, 700}, {1120, 700}},  // wider area: the height decides
        {{1920, 1200}, {2560, 1600}, {1920, 1200}}, // a larger area keeps its own size
    };
    for (const Case &c : cases)
        EXPECT_EQ(AuthPicture::fittedSize(c.picture, c.area), c.fitted) << c.area.width() << "x" << c.area.height();
}

namespace {

// A page that counts its paints.
class PaintCounter : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *) override { ++paints; }
};

// What a page of `area` draws once the fit it asked for is read.
AuthPicture::Drawn drawnOnceRead(QSize area, qreal ratio, const QColor &overlay)
{
    PaintCounter page;
    AuthPicture::Drawn drawn;
    const bool read = QTest::qWaitFor(
        [&] {
            drawn = AuthPicture::drawnInto(area, ratio, overlay, &page);
            return !drawn.pixmap.isNull() && drawn.pixmap.size() == drawn.target.size() * ratio
                && drawn.pixmap.devicePixelRatio() == ratio;
        },
        kWaitMs);
    EXPECT_TRUE(read) << area.width() << "x" << area.height();
    return drawn;
}

} // namespace

// Each fit is read from the file at the size it is drawn, shaded, centred,
// and kept for the next page that asks for the same.
TEST(AuthPicture, FitsAreReadAtTheDrawnSize)
{
    const SourceAssets assets;
    const AuthPicture::Drawn plain = drawnOnceRead(QSize(640, 640), 1.0, Qt::transparent);
    ASSERT_EQ(plain.target, QRect(0, 120, 640, 400));
    const QImage plainImage = plain.pixmap.toImage();

    const QColor overlay(0, 0, 0, 128);
    const AuthPicture::Drawn dark = drawnOnceRead(QSize(640, 640), 2.0, overlay);
    ASSERT_EQ(dark.pixmap.size(), QSize(1280, 800));
    EXPECT_EQ(dark.target, plain.target);
    EXPECT_EQ(AuthPicture::drawnInto(QSize(640, 640), 2.0, overlay, nullptr).pixmap.cacheKey(), dark.pixmap.cacheKey());
    // Held at three bytes a pixel, not in the screen's four-byte format.
    EXPECT_EQ(dark.pixmap.depth(), 24);
    // The same spot of the picture, darkened by half.
    const QColor before = plainImage.pixelColor(320, 200);
    const QColor after = dark.pixmap.toImage().pixelColor(640, 400);
    EXPECT_NEAR(after.red(), before.red() / 2, 8);
    EXPECT_NEAR(after.green(), before.green() / 2, 8);
    EXPECT_NEAR(after.blue(), before.blue() / 2, 8);
}

// A page never waits for the picture: until the fit of its size is read it
// draws the last one made, scaled, and it is repainted once the read is done.
TEST(AuthPicture, PagesDrawWithoutWaitingAndRepaintOnceRead)
{
    const SourceAssets assets;
    const QColor overlay(0, 0, 0, 64);
    const AuthPicture::Drawn first = drawnOnceRead(QSize(500, 500), 1.0, overlay);
    ASSERT_EQ(first.pixmap.size(), QSize(500, 312));

    PaintCounter page;
    page.resize(400, 400);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    const int paints = page.paints;
    const AuthPicture::Drawn meanwhile = AuthPicture::drawnInto(QSize(400, 400), 1.0, overlay, &page);
    EXPECT_EQ(meanwhile.pixmap.cacheKey(), first.pixmap.cacheKey());
    EXPECT_EQ(meanwhile.target, QRect(0, 75, 400, 250));
    EXPECT_TRUE(QTest::qWaitFor([&] { return page.paints > paints; }, kWaitMs));
    EXPECT_EQ(AuthPicture::drawnInto(QSize(400, 400), 1.0, overlay, &page).pixmap.size(), QSize(400, 250));
}

TEST(OAuthAddresses, ReturnAddressAndCallbackRoute)
{
    UrlService::setWebOrigin(QStringLiteral("https://site.test"));
    EXPECT_EQ(oauthRedirectUri(QStringLiteral("  Yandex ")), QStringLiteral("https://site.test/app/auth/oauth/yandex"));
    EXPECT_EQ(oauthDesktopCallbackRoute(QStringLiteral("vk"),
                                        QUrl(QStringLiteral("https://site.test/app/auth/oauth/vk?code=c1&state=s1"))),
              QStringLiteral("/auth/oauth/vk?code=c1&state=s1"));
    EXPECT_EQ(oauthDesktopCallbackRoute(QStringLiteral("VK"), QUrl(QStringLiteral("https://site.test/app/auth/oauth/vk"))),
              QStringLiteral("/auth/oauth/vk"));

    // No window in this build, and an empty address never reaches one.
    const DesktopOAuthBrowserResult none =
        morlan::test::runSync(openDesktopOAuthBrowser(QStringLiteral("  "), QString(), QString()));
    EXPECT_TRUE(none.webviewUnavailable);
    EXPECT_FALSE(none.uri.has_value());
}
