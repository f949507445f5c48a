// Renders the kit's main views to PNG files for a visual check, in the
// light and the dark theme: a table of 50 rows with a checked row, a form
// window, and a report window maximised and restored. Not a test; run by
// hand under a display server:
//   xvfb-run -a kit_screenshots /tmp

#include "core/i18n/text_keys.h"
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
#include "ui/kit/acl_roles_selector_box.h"
#include "ui/kit/app_time_picker.h"
#include "ui/kit/inbox_count_badge_host.h"
#include "ui/kit/linked_item_badge.h"
#include "ui/kit/linked_items_list_body.h"
#include "ui/markdown/markdown_editor_dialog.h"
#include "ui/markdown/markdown_text_input.h"
#include "ui/theme/app_fonts.h"

#include "core/config/app_assets.h"
#include "core/i18n/translator.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Handling an event can post new ones, such as a layout request after a show, hence several
// passes. It handles what is already due and does not wait for timers or animations; those need
// QTest::qWait.
void settle()
{
    for (int i = 0; i < 10; ++i) {
        QApplication::processEvents();
    }
}

// The field names must match the cell keys in rows(), which is how a column finds its values.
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
    // Index 5 is the balance column. Inserting a column before it would move the right alignment
    // to a different one.
    out[5].alignment = Qt::AlignRight | Qt::AlignVCenter;
    return out;
}

// Computed from the row number without any randomness, so pictures from two runs can be compared.
QList<GenericTableRow> rows()
{
    static const char* makers[] = {"Northwind", "Baltic Tools", "Ural Metal", "Volga Parts", "Severstal"};
    QList<GenericTableRow> out;
    for (int i = 1; i <= 50; ++i) {
        GenericTableRow::Cells cells;
        cells.insert("id", i);
        // Row 7 becomes "Hex bolt M13 x 20", with article HB-1049, maker "Ural Metal" and balance
        // 87.50. The two remainders repeat together after 70 rows, so the 50 names are all
        // different.
        cells.insert("name", QStringLiteral("Hex bolt M%1 x %2").arg(6 + i % 10).arg(20 + 5 * (i % 7)));
        cells.insert("article", QStringLiteral("HB-%1").arg(1000 + i * 7));
        cells.insert("manufacturer", QString::fromLatin1(makers[i % 5]));
        cells.insert("unit", "pcs");
        cells.insert("balance", QString::number(i * 12.5, 'f', 2));
        // Row 7 is the checked one. It is not first by its number, so with checkedRowsOnTop, set
        // in shoot(), the picture shows whether it was moved up.
        out << GenericTableRow(cells, i == 7);
    }
    return out;
}

// Paints a host window and its top-level dialogs into one picture.
QImage compose(QWidget* host, const QList<QWidget*>& dialogs)
{
    // The picture has the size of the host, so a part of a dialog that reaches beyond the host is
    // cut off.
    QImage image(host->size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels until it is filled.
    image.fill(Qt::transparent);
    QPainter p(&image);
    host->render(&p);
    // A dialog that is a window of its own has its geometry in screen coordinates, so the host's
    // screen position is taken off: with the host at (40, 40), a dialog at (360, 180) is painted
    // at (320, 140).
    const QPoint origin = host->mapToGlobal(QPoint(0, 0));
    for (QWidget* d : dialogs) {
        // A hidden dialog adds no dim either. With several visible ones, each dims what was
        // painted before it, so the list runs from the bottom to the top.
        if (d->isVisible()) {
            // A light dim like the modal barrier.
            p.fillRect(image.rect(), QColor(0, 0, 0, 60));
            // DrawChildren without DrawWindowBackground leaves out the dialog's window background,
            // so the dimmed host stays visible wherever the dialog paints nothing itself.
            d->render(&p, d->geometry().topLeft() - origin, QRegion(), QWidget::DrawChildren);
        }
    }
    return image;
}

// Returns the form without a parent; the caller hands it to the dialog. The handlers are empty
// because the buttons are there to be drawn, not used.
QWidget* formBody()
{
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* nameLabel = new MyText("Organisation name", MyTextType::labelMedium);
    // This is a literal text, so the lookup is switched off; "save" and "cancel" below are keys.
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
    // fromRgba takes the alpha from the top byte, so this is an opaque (30, 136, 229), the same
    // blue that tints a row in shoot().
    cancel->setColor(QColor::fromRgba(0xFF1E88E5));
    cancel->setFontWeight(600);
    layout->addWidget(new FormOutlinedButton(cancel, [] {}, FormOutlinedButton::Options{std::nullopt, std::nullopt, std::nullopt, std::nullopt, 1}));
    return new FormSubmitScope(body, [] {});
}

// The theme must be set before the call, as the colours are read while the widgets are built;
// `mode` goes into the file names and changes nothing else. The pictures are the table, the form,
// and the report in three states.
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
    // The co_return makes the lambda a coroutine, which it must be to return a Task; it finishes
    // at once.
    p.onRefresh = []() -> QCoro::Task<void> { co_return; };
    p.rowColor = [](const GenericTableRow& r, int) -> std::optional<QColor> {
        // Chosen by the id cell, not by position, so the tint stays with its row when the checked
        // row moves to the top. Alpha 28 of 255 is about 11 percent, which leaves the text
        // readable.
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

    // The lambda is called on the spot and returns a changed copy of the parameters, with the same
    // columns and rows but its own table id.
    auto* reportTable = new GenericTable([&] {
        GenericTableParams r = p;
        r.tableId = "screenshot_report";
        // The counter already sits in the first table's toolbar, and a widget can have one parent,
        // so the copy must not carry it along.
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
    // Back to the restored state: this third picture should match the first one, which shows
    // whether the size and place survive maximising.
    report->toggleMaximize();
    settle();
    compose(host, {report}).save(dir + "/kit_report_restored_again_" + mode + ".png");
    delete report;
    // The header and the first table are children of the host by way of its layout and go with it,
    // so no widget built for this theme is left when the next one is set.
    delete host;
}

// One text with headings, bold, coloured spans, links, aligned blocks, a table, tasks and a quote.
// The raw string ends at the first closing bracket directly followed by a double quote, so the
// sample must not contain that pair. shootMarkdown() selects by position in this text.
const char* kMarkdownSample = R"(# Delivery schedule

Deliveries to the **north warehouse** move to <span style="color:#DC3545;font-weight:bold">Tuesday</span>, see the table.
Questions: [support](https://example.com/support) or <span style="color:#2E7D32;font-size:18px">call us</span>.

:::center
<span style="font-size:22px">Thank you for your patience!</span>
All orders placed before _Friday_ ship as planned.
:::

| Warehouse | Day | Window |
| --- | :-: | --: |
| North | Tuesday | 08:00-12:00 |
| South | Monday | 10:00-16:00 |

- [x] Update the routes
- [ ] Tell the drivers
> Quoted note with `code`.

:::right
Logistics team
:::
)";

// Takes the same sample through an editable dialog, first wide and then narrow, and then through a
// read-only one. As in shoot(), the theme has to be set beforehand.
void shootMarkdown(const QString& dir, const QString& mode)
{
    auto* host = new QWidget;
    host->setAutoFillBackground(true);
    QPalette pal = host->palette();
    pal.setColor(QPalette::Window, AdminTheme::theme().contentTheme.background);
    host->setPalette(pal);
    host->setGeometry(40, 40, 1280, 860);
    host->show();
    settle();
    auto* editor = new MarkdownEditorDialog(host, "Broadcast text", QString::fromUtf8(kMarkdownSample), false,
                                            MarkdownEditorMode::split);
    editor->show();
    settle();
    editor->resizeBy("corner", QPointF(240, 200));
    // Half of the growth, backwards: if the corner grew right and down by 240 x 200, this puts the
    // centre of the dialog back where it was.
    editor->dragBy(QPointF(-120, -100));
    settle();
    // textCursor() returns a copy, so the selection shows only after setTextCursor(). The first
    // setPosition sets the anchor, the second moves the end. Counted in the sample, 60 to 75
    // covers "ove to <span st", so an edit to its first lines shifts the selection.
    QTextCursor c = editor->input()->editor()->textCursor();
    c.setPosition(60);
    c.setPosition(75, QTextCursor::KeepAnchor);
    editor->input()->editor()->setTextCursor(c);
    editor->input()->editor()->setFocus();
    settle();
    compose(host, {editor}).save(dir + "/markdown_editor_split_" + mode + ".png");
    // The heading strip open, the toolbar scrolled to its end.
    if (auto* strip = editor->findChild<QAbstractButton*>("headingCollapsed")) {
        strip->click();
    }
    editor->resize(560, editor->height());
    settle();
    // settle() alone would not let 50 ms pass, so timers or short animations started by the click
    // and the resize get real time here.
    QTest::qWait(50);
    settle();
    compose(host, {editor}).save(dir + "/markdown_editor_narrow_" + mode + ".png");
    delete editor;

    auto* view = new MarkdownEditorDialog(host, "Broadcast", QString::fromUtf8(kMarkdownSample), true,
                                          MarkdownEditorMode::split);
    view->show();
    settle();
    compose(host, {view}).save(dir + "/markdown_view_readonly_" + mode + ".png");
    delete view;
    delete host;
}

void shootParts(const QString& dir, const QString& mode)
{
    auto* host = new QWidget;
    host->setAutoFillBackground(true);
    QPalette pal = host->palette();
    pal.setColor(QPalette::Window, AdminTheme::theme().contentTheme.background);
    host->setPalette(pal);
    host->setGeometry(40, 40, 1000, 640);
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(18);

    static Observable<int> unread(0);
    static Observable<int> issues(0);
    auto* badges = new QHBoxLayout;
    badges->setSpacing(28);
    // The bell is a character of the icon font, so the label needs that font, set on the next
    // line, to draw it.
    auto* bell = new QLabel(AppFonts::icon(0xE059));
    bell->setFont(AppFonts::icons(22));
    bell->setFixedSize(24, 24);
    badges->addWidget(new InboxCountBadgeHost(&unread, bell, true, false));
    auto* label = MyText::data("Active issues", MyTextType::bodyMedium);
    badges->addWidget(label);
    badges->addWidget(new InboxCountBadgeHost(&issues, nullptr, false, true));
    auto* big = new QLabel("Inbox");
    big->setFixedHeight(24);
    static Observable<int> many(0);
    badges->addWidget(new InboxCountBadgeHost(&many, big, false, false));
    badges->addStretch();
    layout->addLayout(badges);

    AclRolesSelectorBox::Params roles;
    for (int i = 0; i < 9; ++i) {
        // The list has nine names, the bound of the loop, and bits run from 1 to 9. The last name
        // is blank, so that row has to show its bit, "9", as its text.
        static const char* names[] = {"admin", "support", "warehouse", "buyer", "viewer", "finance", "auditor", "driver", " "};
        roles.roles << AclRole{QString::fromLatin1(names[i]), i + 1};
    }
    roles.selectedBits = {1, 3};
    roles.emptyKey = TR_KEY("no_data");
    // A name found here replaces the role's own, so bit 1 reads "Administrator" and not "admin";
    // nullopt falls back to the role's name.
    roles.resolveBitName = [](int bit) -> std::optional<QString> {
        if (bit == 1) return QStringLiteral("Administrator");
        if (bit == 2) return QStringLiteral("Support agent");
        return std::nullopt;
    };
    roles.resolveBitDescription = [](int bit) -> std::optional<QString> {
        if (bit == 1) return QStringLiteral("Full access to the organisation");
        return std::nullopt;
    };
    auto* rolesBox = new AclRolesSelectorBox(roles);
    rolesBox->setFixedWidth(420);
    layout->addWidget(rolesBox);

    LinkedItemsListBody::Params linked;
    linked.loading = false;
    linked.isEmpty = false;
    linked.itemCount = 3;
    // Builds a new row per index: M8, M9 and M10, with the middle one inactive so that both badge
    // colours are in the picture.
    linked.itemBuilder = [](int i) -> QWidget* {
        auto* row = new QWidget;
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(8, 6, 8, 6);
        h->addWidget(MyText::data(QStringLiteral("Hex bolt M%1 analog").arg(8 + i)), 1);
        h->addWidget(i == 1 ? new LinkedItemBadge("inactive", QColor(0x75, 0x75, 0x75))
                            : new LinkedItemBadge("active", QColor(0x2E, 0x7D, 0x32)));
        return row;
    };
    linked.canAdd = true;
    linked.addLabel = "Add analog";
    linked.onAdd = [] {};
    linked.onCancel = [] {};
    auto* body = new LinkedItemsListBody(linked);
    body->setFixedSize(420, 220);
    layout->addWidget(body);
    layout->addStretch();
    host->show();
    settle();
    // Set once the host is on screen, because a badge whose count grows while hidden starts no
    // ripple. 128 is past 99, which brings out the "99+" label.
    unread.set(7);
    issues.set(128);
    many.set(3);
    settle();
    QTest::qWait(300); // mid-ripple
    compose(host, {}).save(dir + "/kit_parts_ripple_" + mode + ".png");
    // Together with the wait above this leaves 1.4 s before the second picture, meant for the
    // badges at rest.
    QTest::qWait(1100);
    settle();
    compose(host, {}).save(dir + "/kit_parts_" + mode + ".png");

    // This builds the dialog without waiting for an answer, unlike showAppTimePicker(), so it can
    // be drawn and then deleted here.
    FormModalTemplate* picker = createAppTimePicker(host, QTime(9, 30));
    picker->show();
    settle();
    compose(host, {picker}).save(dir + "/kit_time_picker_" + mode + ".png");
    delete picker;
    delete host;
}

} // namespace

// The order matters: the application comes before any widget, then language, style and fonts, then
// the theme, and only then the pictures, since widgets take these up as they are built.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The directory has to exist, as QImage::save() does not create it.
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
    // Lives until the end of main, because the application's palette and style sheet follow the
    // theme through it.
    AppNotifier notifier;
    AppAssets::setBaseDir(QStringLiteral(MORLAN_SOURCE_DIR));
    // Runs the event loop until the language change has finished, so the first widgets already
    // find their texts.
    QCoro::waitFor(Translator::changeLanguage(Language(QLocale(QStringLiteral("en")), QStringLiteral("English"), 0)));
    AppStyle::init();
    MyTextStyle::resetFontStyles();
    // Has to come after the reset, which would bring back the default family.
    MyTextStyle::setFontFamily(MyTextStyle::kInter);
    ThemeCustomizer::setTheme(ThemeMode::light);
    settle();
    shoot(dir, "light");
    shootMarkdown(dir, "light");
    shootParts(dir, "light");
    // The light widgets are deleted by now. The settle() after the switch lets its events run
    // before the dark ones are built.
    ThemeCustomizer::setTheme(ThemeMode::dark);
    settle();
    shoot(dir, "dark");
    shootMarkdown(dir, "dark");
    shootParts(dir, "dark");
    return 0;
}
