// Renders the kit's main views to PNG files for a visual check, in the
// light and the dark theme: a table of 50 rows with a checked row, a form
// window, and a report window maximised and restored. Not a test; run by
// hand under a display server:
//   xvfb-run -a kit_screenshots /tmp

#include "ui/theme/app_notifier.h"
#include "ui/theme/app_style.h"
#include "ui/theme/admin_theme.h"
#include "core/storage/theme_customizer.h"
#include "ui/kit/app_page_header.h"
#include "ui/kit/form_modal_template.h"
#include "ui/kit/form_outlined_button.h"
#include "ui/kit/form_primary_button.h"
#include "ui/kit/form_submit_scope.h"
#include "ui/kit/table/generic_table.h"
#include "ui/kit/table/generic_table_model.h"
#include "ui/kit/kit_icon_button.h"
#include "ui/kit/my_spacing.h"
#include "ui/kit/my_text.h"
#include "ui/kit/my_text_style.h"
#include "ui/kit/report_modal_template.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace {

void settle()
{
    for (int i = 0; i < 10; ++i) {
        QApplication::processEvents();
    }
}

QList<GenericTableColumn> columns()
{
    auto col = [](QString field, QString title, double width, double min, bool check = false) {
        GenericTableColumn c;
        c.field = std::move(field);
        c.title = std::move(title);
        c.width = width;
        c.minWidth = min;
        c.enableRowChecked = check;
        return c;
    };
    QList<GenericTableColumn> out = {
        col("check", "", 56, 56, true),         col("name", "Name", 240, 120),
        col("article", "Article", 140, 90),     col("manufacturer", "Manufacturer", 180, 100),
        col("unit", "Unit", 80, 60),            col("balance", "Balance", 110, 80),
    };
    out[5].alignment = Qt::AlignRight | Qt::AlignVCenter;
    return out;
}

QList<GenericTableRow> rows()
{
    static const char* makers[] = {"Northwind", "Baltic Tools", "Ural Metal", "Volga Parts", "Severstal"};
    QList<GenericTableRow> out;
    for (int i = 1; i <= 50; ++i) {
        GenericTableRow::Cells cells;
        cells.insert("id", i);
        cells.insert("name", QStringLiteral("Hex bolt M%1 x %2").arg(6 + i % 10).arg(20 + 5 * (i % 7)));
        cells.insert("article", QStringLiteral("HB-%1").arg(1000 + i * 7));
        cells.insert("manufacturer", QString::fromLatin1(makers[i % 5]));
        cells.insert("unit", "pcs");
        cells.insert("balance", QString::number(i * 12.5, 'f', 2));
        out << GenericTableRow(cells, i == 7);
    }
    return out;
}

// Paints a host window and its top-level dialogs into one picture.
QImage compose(QWidget* host, const QList<QWidget*>& dialogs)
{
    QImage image(host->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    host->render(&p);
    const QPoint origin = host->mapToGlobal(QPoint(0, 0));
    for (QWidget* d : dialogs) {
        if (d->isVisible()) {
            // A light dim like the modal barrier.
            p.fillRect(image.rect(), QColor(0, 0, 0, 60));
            d->render(&p, d->geometry().topLeft() - origin, QRegion(), QWidget::DrawChildren);
        }
    }
    return image;
}

QWidget* formBody()
{
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* nameLabel = new MyText("Organisation name", MyTextType::labelMedium);
    nameLabel->setTranslates(false);
    layout->addWidget(nameLabel);
    layout->addWidget(MySpacing::height(6));
    auto* name = new QLineEdit("Northwind Trading LLC");
    name->setMinimumHeight(40);
    layout->addWidget(name);
    layout->addWidget(MySpacing::height(14));
    auto* innLabel = MyText::data("Tax number (INN)", MyTextType::labelMedium);
    layout->addWidget(innLabel);
    layout->addWidget(MySpacing::height(6));
    auto* inn = new QLineEdit("7707083893");
    inn->setMinimumHeight(40);
    layout->addWidget(inn);
    layout->addWidget(MySpacing::height(24));
    auto* save = new MyText("save");
    save->setColor(QColor(Qt::white));
    save->setFontWeight(600);
    layout->addWidget(new FormPrimaryButton(save, [] {}));
    layout->addWidget(MySpacing::height(10));
    auto* cancel = new MyText("cancel");
    cancel->setColor(QColor::fromRgba(0xFF1E88E5));
    cancel->setFontWeight(600);
    layout->addWidget(new FormOutlinedButton(cancel, [] {}, FormOutlinedButton::Options{std::nullopt, std::nullopt, std::nullopt, std::nullopt, 1}));
    return new FormSubmitScope(body, [] {});
}

void shoot(const QString& dir, const QString& mode)
{
    auto* host = new QWidget;
    host->setObjectName("host");
    host->setAutoFillBackground(true);
    QPalette pal = host->palette();
    pal.setColor(QPalette::Window, AdminTheme::theme().contentTheme.background);
    host->setPalette(pal);
    host->setGeometry(40, 40, 1280, 800);
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(16);
    auto* refresh = new KitIconButton(KitGlyph::refresh, 18, 9);
    layout->addWidget(new AppPageHeader("ws_stock_products", refresh));

    GenericTableParams p;
    p.tableId = "screenshot_table";
    p.columns = columns();
    p.rows = rows();
    p.searchHint = "filter";
    p.emptyText = "no_data";
    p.checkedRowsOnTop = true;
    p.onRowChecked = [](const GenericTableRowCheckedEvent&) {};
    p.onActiveCellChanged = [](const GenericTableActiveCellEvent&) {};
    p.onRefresh = []() -> QCoro::Task<void> { co_return; };
    p.rowColor = [](const GenericTableRow& r, int) -> std::optional<QColor> {
        if (r.cell("id").toInt() == 12) {
            return QColor(30, 136, 229, 28); // an unread-style marked row
        }
        return std::nullopt;
    };
    auto* counter = MyText::data("1 / 50", MyTextType::bodySmall);
    counter->setFontWeight(600);
    counter->setMuted(true);
    p.toolbarTrailing = counter;
    auto* table = new GenericTable(p);
    layout->addWidget(table, 1);
    host->show();
    settle();
    QTimer::singleShot(50, [] {});
    settle();
    compose(host, {}).save(dir + "/kit_table_" + mode + ".png");

    auto* form = new FormModalTemplate(host, formBody(),
                                       {QStringLiteral("New organisation"), nullptr, {640, 520, std::nullopt, 380}});
    form->show();
    settle();
    compose(host, {form}).save(dir + "/kit_form_" + mode + ".png");
    form->close();
    delete form;

    auto* reportTable = new GenericTable([&] {
        GenericTableParams r = p;
        r.tableId = "screenshot_report";
        r.toolbarTrailing = nullptr;
        r.rowHeight = 44;
        r.height = 400;
        return r;
    }());
    auto* report = new ReportModalTemplate(host, "Stock balance report", reportTable, {1100, 600, 240, 420, true});
    report->show();
    settle();
    compose(host, {report}).save(dir + "/kit_report_restored_" + mode + ".png");
    report->toggleMaximize();
    settle();
    compose(host, {report}).save(dir + "/kit_report_maximized_" + mode + ".png");
    report->toggleMaximize();
    settle();
    compose(host, {report}).save(dir + "/kit_report_restored_again_" + mode + ".png");
    delete report;
    delete host;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
    AppNotifier notifier;
    AppStyle::init();
    MyTextStyle::resetFontStyles();
    MyTextStyle::setFontFamily(MyTextStyle::kInter);
    ThemeCustomizer::setTheme(ThemeMode::light);
    settle();
    shoot(dir, "light");
    ThemeCustomizer::setTheme(ThemeMode::dark);
    settle();
    shoot(dir, "dark");
    return 0;
}
