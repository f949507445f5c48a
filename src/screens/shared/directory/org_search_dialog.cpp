/*
 * Runs a search dialog in which typing arms a timer, the timer starts a coroutine that awaits the
 * caller's search, and the answer is stored as the result list. What is visible follows from the
 * stored results, two flags and the field's text, so the handlers change that state first and
 * redraw afterwards. A generation counter, raised by each search and by emptying the field,
 * decides whether an answer may still be stored. Row numbers in the list equal indexes in the
 * results, which is how a click finds its organisation.
 */
#include "screens/shared/directory/org_search_dialog.h"

#include "core/i18n/text_keys.h"
#include "core/utils/detach_task.h"
#include "screens/shared/directory/directory_dialog_kit.h"
#include "ui/kit/form_outlined_button.h"
#include "ui/kit/kit_dialog_parts.h"
#include "ui/kit/kit_glyph.h"
#include "ui/kit/kit_glyph_icon.h"
#include "ui/kit/kit_load_failed.h"
#include "ui/kit/kit_palette.h"
#include "ui/kit/kit_progress_ring.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/my_text.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace {

FormModalTemplateOptions searchOptions(const QString& title)
{
    FormModalTemplateOptions o;
    o.title = title;
    o.sizing.maxWidth = 600;
    o.sizing.minWidth = 440;
    o.sizing.minHeight = 460;
    return o;
}

} // namespace

// Both the drawing of a row and the click on it ask this, so the two agree. An organisation
// without a source counts as not in the directory: with allowExisting false, source "db" gives
// false, while another source or none gives true.
bool OrgSearchDialog::isPickable(const Org& org, bool allowExisting)
{
    const bool inDirectory = org.source && *org.source == QLatin1String("db");
    return allowExisting || !inDirectory;
}

OrgSearchDialog::OrgSearchDialog(QWidget* context, bool allowExisting, const QString& title, Search onSearch,
                                 Pick onPick)
    : FormModalTemplate(context, new QWidget, searchOptions(title))
    , _allowExisting(allowExisting)
    , _onSearch(std::move(onSearch))
    , _onPick(std::move(onPick))
{
    setObjectName(QStringLiteral("OrgSearchDialog"));
    auto* column = kitBareColumn(body());
    column->setSpacing(12);
    auto* fieldRow = new QHBoxLayout;
    _edit = new QLineEdit;
    _edit->setObjectName(QStringLiteral("orgSearchField"));
    _edit->setPlaceholderText(kitTranslate(TR_KEY("admin_org_search")));
    _edit->setClearButtonEnabled(true);
    _edit->setMinimumHeight(40);
    _edit->addAction(kitGlyphIcon(KitGlyph::search, kitWithAlpha(KitPalette::current().onSurface, 153)),
                     QLineEdit::LeadingPosition);
    fieldRow->addWidget(_edit, 1);
    _ring = new KitProgressRing(16, 2);
    _ring->hide();
    fieldRow->addWidget(_ring);
    column->addLayout(fieldRow);

    _list = new QListWidget;
    _list->setObjectName(QStringLiteral("orgSearchResults"));
    _list->setMinimumHeight(300);
    _list->setWordWrap(true);
    _list->setSpacing(2);
    column->addWidget(_list, 1);
    _empty = new MyText(TR_KEY("admin_org_search"));
    _empty->setMuted(true);
    _empty->setTextAlign(Qt::AlignCenter);
    _empty->setMinimumHeight(300);
    column->addWidget(_empty, 1);
    // A search that failed is no search that found nothing: said so, with
    // a retry of the same search.
    _failed = new KitLoadFailed([this] { detachTask(runSearch()); });
    _failed->setObjectName(QStringLiteral("orgSearchFailed"));
    _failed->setMinimumHeight(300);
    column->addWidget(_failed, 1);

    auto* cancel = new FormOutlinedButton(dirButtonLabel(TR_KEY("cancel"), kDirPrimary), [this] { reject(); });
    cancel->setFixedWidth(200);
    column->addLayout(kitCentred(cancel));

    _timer = new QTimer(this);
    _timer->setSingleShot(true);
    _timer->setInterval(400);
    connect(_timer, &QTimer::timeout, this, [this] { detachTask(runSearch()); });
    connect(_edit, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text.isEmpty()) {
            // The clear button: empty list, no search.
            _timer->stop();
            // Makes the answer of a search still under way stale; without this it would fill the
            // list the user has just emptied.
            ++_generation;
            _results.clear();
            _searching = false;
            _searchFailed = false;
            redraw();
            return;
        }
        // Starting a running timer begins its interval anew: keys at 0, 100 and 200 ms lead to one
        // search at 600 ms.
        _timer->start();
    });
    connect(_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { pickAt(_list->row(item)); });
    connect(this, &QDialog::finished, _timer, &QTimer::stop);
    // Runs once the event loop is reached, with the field as context, so nothing happens if the
    // field is gone by then.
    QTimer::singleShot(0, _edit, [e = _edit] { e->setFocus(); });
    redraw();
}

QCoro::Task<void> OrgSearchDialog::runSearch()
{
    const QString query = _edit->text().trimmed();
    const quint64 generation = ++_generation;
    // Text of spaces only passes the untrimmed check in the text handler and ends here. The
    // generation is already raised, so an earlier search is dropped as well.
    if (query.isEmpty()) {
        _results.clear();
        _searching = false;
        _searchFailed = false;
        redraw();
        co_return;
    }
    // The previous results are kept and stay on screen until the new answer arrives.
    _searching = true;
    _searchFailed = false;
    redraw();
    QPointer<OrgSearchDialog> self(this);
    // The dialog can be destroyed while the coroutine is suspended. This copy lives in the
    // coroutine's frame, so the callable and what it captured outlast the member.
    const auto onSearch = _onSearch;
    QList<Org> found;
    bool failed = false;
    try {
        auto request = onSearch(query);
        found = co_await std::move(request);
    } catch (...) {
        // The caller has said why; the list says that the search failed.
        failed = true;
    }
    // The pointer is tested first, because reading _generation needs a living dialog. If search 1
    // answers after search 2 has begun, 1 differs from 2 and it leaves the flags alone, since they
    // now describe search 2.
    if (!self || generation != _generation) {
        co_return; // closed, or a newer search superseded this one
    }
    // After a failure this is an empty list, which clears the older results and so lets the
    // failure view replace the list.
    _results = found;
    _searching = false;
    _searchFailed = failed;
    redraw();
}

// Rebuilds the rows from scratch in the order of the results, one row for each, which pickAt
// relies on.
void OrgSearchDialog::redraw()
{
    _ring->setVisible(_searching);
    _list->clear();
    for (const Org& org : std::as_const(_results)) {
        const bool inDirectory = org.source && *org.source == QLatin1String("db");
        const bool pickable = isPickable(org, _allowExisting);
        QString text = org.shortName && !org.shortName->isEmpty() ? *org.shortName : org.fullName;
        text += QLatin1Char('\n') + kitTranslate(TR_KEY("admin_org_inn")) + QStringLiteral(": ") + org.inn;
        if (org.addressFull && !org.addressFull->isEmpty()) {
            text += QLatin1Char('\n') + *org.addressFull;
        }
        if (inDirectory) {
            text += QLatin1Char('\n') + kitTranslate(TR_KEY("admin_org_already_in_db"));
        }
        // Passing the list as parent appends the item and gives the list ownership of it; the next
        // clear() deletes it.
        auto* item = new QListWidgetItem(kitGlyphIcon(KitGlyphs::building), text, _list);
        item->setForeground(pickable ? palette().text().color() : QColor(127, 127, 127, 140));
        if (inDirectory) {
            item->setToolTip(kitTranslate(TR_KEY("admin_org_already_in_db")));
        }
        if (!pickable) {
            // Leaves out the selectable flag, so the row cannot be highlighted. It stays enabled
            // and can still be clicked, and pickAt turns that click down.
            item->setFlags(Qt::ItemIsEnabled);
        }
    }
    // Exactly one of the three views is shown. A first search under way shows the empty list, not
    // the "not found" text; with no results and no search running, the failure flag chooses
    // between the other two.
    const bool showList = !_results.isEmpty() || _searching;
    _list->setVisible(showList);
    _failed->setVisible(!showList && _searchFailed);
    _empty->setVisible(!showList && !_searchFailed);
    _empty->setText(_edit->text().isEmpty() ? TR_KEY("admin_org_search") : TR_KEY("admin_org_not_found"));
}

void OrgSearchDialog::pickAt(int row)
{
    if (row < 0 || row >= _results.size()) {
        return;
    }
    // A copy, so the reference given to the callback stays valid even if the results are replaced
    // while it runs. The dialog does not close itself here; it is passed along for the callback to
    // deal with.
    const Org org = _results.at(row);
    if (!isPickable(org, _allowExisting) || !_onPick) {
        return;
    }
    _onPick(this, org);
}

#include "moc_org_search_dialog.cpp"
