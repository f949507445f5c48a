// Screenshots of the user administration page, taken by hand under Xvfb:
//   xvfb-run -a build/ci/tests/screens/users/users_screenshots OUTDIR
// Signed in as the demo administrator with a few more accounts (blocked,
// unverified, with an avatar, with an unlisted role bit): the list with a
// selection, the edit dialog and the password dialog, in both themes, and
// the list in Russian.

#include "../auth/auth_app.h"

#include "core/storage/theme_customizer.h"
#include "screens/users/admin_password_dialog.h"
#include "screens/users/admin_users_table_box.h"
#include "screens/users/member_list_controller.h"
#include "screens/users/member_list_screen.h"
#include "screens/users/user_create_dialog.h"
#include "screens/users/user_edit_dialog.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <cstdio>

namespace {

// Starts the application on a test service, fills it with accounts, signs in and writes PNG
// pictures of the user page into this directory. The accounts are seeded before the sign-in, the
// page is then reached through the navigator, and its controller and dialogs are driven directly.
// Within each theme a dialog is opened, pictured and closed before the next one, so that the
// search for a visible dialog finds the intended one. The failed load and the change to Russian
// come last, after both themes.
QString outDir;

// Gives events, timers and animations time to finish: the default 12 rounds take at least 12 × 30
// = 360 ms, and 30 rounds at least 900 ms.
void settle(int rounds = 12)
{
    for (int i = 0; i < rounds; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(30);
    }
}

// grab() renders the widget with its children but no separate window, so pictures with open
// dialogs go through shootWithDialogs() instead.
void shoot(QWidget* root, const QString& name)
{
    settle();
    const QString path = QDir(outDir).filePath(name + QStringLiteral(".png"));
    root->grab().save(path);
    std::printf("%s\n", qPrintable(path));
}

void setTheme(ThemeMode mode)
{
    // Skips the change when the theme is already set, but settles either way.
    if (ThemeCustomizer::instance().theme != mode)
        ThemeCustomizer::setTheme(mode);
    settle();
}

QByteArray faceImage()
{
    QImage image(96, 96, QImage::Format_ARGB32);
    image.fill(QColor(0xFF, 0xB7, 0x4D));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0x1E, 0x88, 0xE5));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRect(24, 16, 48, 48));
    // The lower ellipse runs from y = 60 to 120 in an image 96 high, so its bottom is cut off and
    // it reads as shoulders.
    p.drawEllipse(QRect(8, 60, 80, 60));
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Looks at the top-level widgets and at the children of each, so a dialog is found whether it is a
// window or sits inside one. Null when none is visible.
template <typename D>
D* visible()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* d = qobject_cast<D*>(w); d && d->isVisible())
            return d;
        for (D* d : w->findChildren<D*>())
            if (d->isVisible())
                return d;
    }
    return nullptr;
}

// The window with the open dialogs drawn over it where they stand.
void shootWithDialogs(QWidget* root, const QString& name)
{
    settle();
    QPixmap shot = root->grab();
    QPainter p(&shot);
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // Of the other windows only the form dialogs are drawn.
        if (w == root || !w->isVisible() || !qobject_cast<FormModalTemplate*>(w))
            continue;
        // Goes through screen coordinates, since the dialog and the main window each have an
        // origin of their own.
        const QPoint at = root->mapFromGlobal(w->mapToGlobal(QPoint(0, 0)));
        p.drawPixmap(at, w->grab());
    }
    p.end();
    const QString path = QDir(outDir).filePath(name + QStringLiteral(".png"));
    shot.save(path);
    std::printf("%s\n", qPrintable(path));
}

} // namespace

int main(int argc, char** argv)
{
    QApplication qapp(argc, argv);
    outDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("shots");
    QDir().mkpath(outDir);
    auto* app = new authtest::App;
    QWidget* root = app->startup.root();
    root->resize(1440, 860);
    root->show();

    QString avatarUser;
    // Direct changes to the service's state, made before the sign-in, so the first load of the
    // page already has these accounts.
    app->service.state().with<testservice::UserAccounts>([&](testservice::UserAccounts& a) {
        const std::string blocked = a.add("blocked.user@example.test", "Boris Blocked", "password9", 0b1000);
        a.byId[blocked].user.set_blocked(true);
        *a.byId[blocked].user.mutable_blockedat() = google::protobuf::util::TimeUtil::GetCurrentTime();
        const std::string fresh = a.add("unverified@example.test", "Una Verified", "password9", 0b1000);
        a.byId[fresh].user.set_vemail(false);
        a.byId[fresh].user.clear_vemailat();
        // Bit 2 together with bit 20, which is the unlisted role bit.
        a.add("admin.two@example.test", "Anna Admin", "password9", 0b0100 | (1LL << 20));
        avatarUser = QString::fromStdString(a.add("face@example.test", "Fiona Face", "password9", 0b1000));
        // The variable counts as soon as it is set, whatever its value; the 14 extra accounts are
        // then left out.
        const int fillers = qEnvironmentVariableIsSet("USERS_SHOTS_FEW") ? 0 : 14;
        for (int i = 0; i < fillers; ++i)
            a.add("user" + std::to_string(i) + "@example.test", "User number " + std::to_string(i), "password9",
                  0b1000);
        return 0;
    });

    QMap<QString, QString> form{{QStringLiteral("email"), authtest::demoEmail},
                                {QStringLiteral("password"), authtest::demoPassword}};
    morlan::test::runSync(AuthService::instance().loginUser(form));
    authtest::App::navigator()->replaceAllNamed(QStringLiteral("/app/contact/member_list"));
    settle(30);
    // Null when the navigation ended on another page. The route is printed and the run ends with
    // 1.
    auto* screen = authtest::App::page<MemberListScreen>();
    if (!screen) {
        std::printf("no member list screen at %s\n", qPrintable(NavigationService::instance()->currentRoute()));
        return 1;
    }
    MemberListController* controller = screen->controller();
    // Needs the signed-in session, so it can't be part of the seeding. The reload after it brings
    // the avatar into the rows.
    morlan::test::runSync(controller->uploadUserAvatar(faceImage(), QStringLiteral("face.png"), avatarUser));
    morlan::test::runSync(controller->loadUsers());
    settle(30);
    // Rows 1 and 2 get selected, which leaves the first row as an unselected one to compare with.
    if (controller->users().size() > 3) {
        controller->setUserSelected(true, controller->users()[1].id);
        controller->setUserSelected(true, controller->users()[2].id);
    }

    // A copy, so it can open the edit dialog again after the list has been reloaded.
    const User edited = *screen->tableBox()->_findUser(avatarUser);
    for (ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        const QString suffix = mode == ThemeMode::light ? QStringLiteral("light") : QStringLiteral("dark");
        setTheme(mode);
        shoot(root, QStringLiteral("users_list_") + suffix);
        screen->_showEditUserDialog(edited);
        settle(30);
        shootWithDialogs(root, QStringLiteral("users_edit_") + suffix);
        // Without an edit dialog there is nothing to open the password dialog from, and that
        // picture is skipped.
        if (auto* dialog = visible<UserEditDialog>()) {
            dialog->openPasswordDialog();
            settle(20);
            shootWithDialogs(root, QStringLiteral("users_password_") + suffix);
            // The password dialog is closed before the edit dialog it was opened from.
            if (auto* password = visible<AdminPasswordDialog>())
                password->reject();
            settle();
            dialog->reject();
        }
        settle();
        screen->_showCreateUserDialog();
        settle(30);
        shootWithDialogs(root, QStringLiteral("users_create_") + suffix);
        if (auto* create = visible<UserCreateDialog>())
            create->reject();
        settle();
    }
    setTheme(ThemeMode::light);
    // A refresh while the service is down: the list says it could not be
    // loaded, with the retry.
    app->service.faults().failNext("/morlan.RootService/ListUsers",
                                   grpc::Status(grpc::StatusCode::UNAVAILABLE, "down"));
    morlan::test::runSync(controller->loadUsers());
    settle(30);
    shoot(root, QStringLiteral("users_list_load_failed"));
    // The prepared failure covered one call, so this load succeeds and the next pictures show the
    // full list again.
    morlan::test::runSync(controller->loadUsers());
    settle(30);
    morlan::test::runSync(ThemeCustomizer::changeLanguage(Language::getLanguageFromCode(QStringLiteral("ru"))));
    ThemeCustomizer::notify();
    settle(20);
    shoot(root, QStringLiteral("users_list_ru"));
    screen->_showEditUserDialog(edited);
    settle(30);
    shootWithDialogs(root, QStringLiteral("users_edit_ru"));
    return 0;
}
