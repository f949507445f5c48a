// Resident memory of the sign-in page's background picture: the page shown
// at the first window's size, then at a second size as after a resize. It
// prints the resident memory before the page is made and after each paint.
// Run under Xvfb or with QT_QPA_PLATFORM=offscreen, with MORLAN_ASSET_ROOT
// naming the folder that holds assets/. With a file name as its argument it
// also saves the page as last shown there, to look at.

#include "screens/auth/auth_layout.h"
#include "screens/auth/auth_picture.h"

#include <QApplication>
#include <QFile>
#include <QTest>
#include <QWidget>

#include <cstdio>

namespace {

void printResident(const char* when)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return;
    }
    for (const QByteArray& l : status.readAll().split('\n')) {
        if (l.startsWith("VmRSS:")) {
            std::printf("%s: %s\n", when, l.simplified().constData());
        }
    }
}

// The page at `size`, painted once the picture's fit for it is read (the
// page repaints itself then).
void showAt(QWidget& page, QSize size)
{
    page.resize(size);
    QTest::qWait(500);
    page.repaint();
    QApplication::processEvents();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    printResident("before the page");
    AuthPicture::preload(QSize(1280, 800));
    AuthLayout page(new QWidget);
    page.resize(1280, 800);
    page.show();
    if (!QTest::qWaitForWindowExposed(&page)) {
        return 1;
    }
    showAt(page, QSize(1280, 800));
    printResident("page shown at 1280x800");
    showAt(page, QSize(1100, 700));
    printResident("page shown at 1100x700");
    if (argc > 1) {
        page.grab().save(QString::fromLocal8Bit(argv[1]));
    }
    return 0;
}
