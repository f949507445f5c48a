/*
 * Takes one file by picker or drag and drop, has it converted and offers the result for saving.
 * Both ways in end in readChosenFile, which reads the bytes and hands them to the controller. The
 * controller holds the chosen file and the converting state; rebuild draws the dialog from these
 * and runs again when the "vesper_upload" view is updated or the drag highlight changes. The read,
 * convert and save steps are coroutines that can outlive the dialog, so they check a QPointer
 * before touching it again.
 */
#include "screens/tools/vesper_upload_dialog.h"

#include "app/service_locator.h"
#include "app/session/session_scope.h"
#include "core/files/file_picker.h"
#include "core/files/local_picked_file.h"
#include "core/files/platform_file_bytes.h"
#include "core/i18n/text_keys.h"
#include "core/messages/app_message_scope_guard.h"
#include "core/messages/app_tooltip_notifier.h"
#include "core/utils/detach_task.h"
#include "screens/shared/documents/document_file_saver.h"
#include "screens/tools/vesper_converter_controller.h"
#include "ui/files/widgets_file_picker.h"
#include "ui/kit/form_outlined_button.h"
#include "ui/kit/form_primary_button.h"
#include "ui/kit/kit_dialog_parts.h"
#include "ui/kit/kit_glyph_icon.h"
#include "ui/kit/kit_palette.h"
#include "ui/kit/kit_progress_ring.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/my_text.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

FormModalTemplateOptions uploadOptions()
{
    FormModalTemplateOptions options;
    options.title = kitTranslate(TR_KEY("tools_converter_title"));
    options.sizing.maxWidth = 580;
    options.sizing.minWidth = 480;
    options.sizing.minHeight = 380;
    return options;
}

} // namespace

VesperUploadDialog::VesperUploadDialog(QWidget* context, VesperConverterController* controller)
    : FormModalTemplate(context, new QWidget, uploadOptions()), _controller(controller)
{
    auto* column = kitBareColumn(body());
    _zone = new QFrame;
    _zone->setObjectName(QStringLiteral("dropZone"));
    _zone->setAcceptDrops(true);
    // Drag events are delivered to the zone, so the dialog handles them in eventFilter instead of
    // subclassing QFrame.
    _zone->installEventFilter(this);
    _host = new QVBoxLayout(_zone);
    _host->setContentsMargins(36, 24, 36, 24);
    // The zone and the spacing are items 0 and 1 of the body's layout, and rebuild treats item 2
    // as the convert area. Adding an item here means changing that index.
    column->addWidget(_zone);
    column->addSpacing(20);
    _controller->addView(this, [this] { rebuild(); }, QStringLiteral("vesper_upload"));
    // The first drawing needs _zone and _host, so it comes after both are set up.
    rebuild();
}

void VesperUploadDialog::setDragging(bool dragging)
{
    // A rebuild replaces the zone's whole content, so it is done only when the highlight really
    // changes.
    if (_dragging != dragging) {
        _dragging = dragging;
        rebuild();
    }
}

bool VesperUploadDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _zone) {
        switch (event->type()) {
        case QEvent::DragEnter: {
            auto* drag = static_cast<QDragEnterEvent*>(event);
            // The drag must be accepted here for Qt to deliver the later drop. Only the presence
            // of URLs is tested; the file type is checked on dropping.
            if (drag->mimeData()->hasUrls()) {
                drag->acceptProposedAction();
                setDragging(true);
            }
            return true;
        }
        case QEvent::DragLeave:
            setDragging(false);
            return true;
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            QList<QString> paths;
            for (const QUrl& url : drop->mimeData()->urls()) {
                // Web links and other non-local URLs are skipped. If nothing is left, the empty
                // list makes acceptDroppedFiles return false.
                if (url.isLocalFile()) {
                    paths.append(url.toLocalFile());
                }
            }
            acceptDroppedFiles(paths);
            drop->acceptProposedAction();
            return true;
        }
        default:
            break;
        }
    }
    return FormModalTemplate::eventFilter(watched, event);
}

bool VesperUploadDialog::acceptDroppedFiles(const QList<QString>& localPaths)
{
    // Qt sends no DragLeave after a drop, so the highlight is ended here, ahead of the checks, and
    // also goes when the files are refused.
    setDragging(false);
    if (localPaths.isEmpty() || _controller->converting()) {
        return false;
    }
    // Only the first path counts, compared in lower case: "EXPORT.JSON" passes, "a.json.txt" does
    // not, and "a.txt" followed by "b.json" is refused as a whole.
    if (!QFileInfo(localPaths.first()).fileName().toLower().endsWith(QLatin1String(".json"))) {
        return false;
    }
    detachTask(readChosenFile(std::make_shared<LocalPickedFile>(localPaths.first())));
    return true;
}

QCoro::Task<void> VesperUploadDialog::pickFile()
{
    QPointer<VesperUploadDialog> self(this);
    // The local shared_ptr keeps the picker alive in the coroutine frame while its dialog is
    // awaited.
    std::shared_ptr<FilePicker> picker = getIt().isRegistered<FilePicker>()
                                             ? getIt().getShared<FilePicker>()
                                             : std::make_shared<WidgetsFilePicker>(this, QStringLiteral("JSON (*.json)"));
    const QList<std::shared_ptr<PickedFile>> files = co_await picker->pickFiles(false);
    if (!self || files.isEmpty()) {
        co_return;
    }
    co_await readChosenFile(files.first());
}

QCoro::Task<void> VesperUploadDialog::readChosenFile(std::shared_ptr<PickedFile> file)
{
    QPointer<VesperUploadDialog> self(this);
    QPointer<VesperConverterController> controller(_controller);
    // The newest choice wins: a slower read of an earlier one is dropped.
    const quint64 ticket = ++_readTicket;
    const QString name = file->name();
    std::optional<QByteArray> bytes;
    try {
        bytes = co_await readPlatformFileBytes(file);
    } catch (...) {
        // A read that failed after a newer choice was made stays silent, since its file no longer
        // matters.
        if (self && ticket == _readTicket) {
            AppTooltipNotifier::instance().showErrorFromException(std::current_exception(),
                                                                  ERR_KEY("documents.file_read.failed"));
        }
        co_return;
    }
    // Everything may have changed during the read. If file A took ticket 1 and file B ticket 2,
    // A's late bytes find _readTicket at 2 and are dropped. The converting state is tested again
    // too, so a running conversion does not have its file replaced.
    if (!self || !controller || ticket != _readTicket || controller->converting()) {
        co_return;
    }
    if (!bytes || bytes->isEmpty()) {
        // Nothing to send: the choice held so far stays.
        AppTooltipNotifier::instance().showResolved(ResolvedAppMessage{AppMessageStatus::error,
                                                                       kitTranslate(TR_KEY("tools_converter_file_empty")),
                                                                       TR_KEY("tools_converter_file_empty")});
        co_return;
    }
    controller->setFile(name, *bytes);
}

QCoro::Task<void> VesperUploadDialog::convertAndSave()
{
    QPointer<VesperUploadDialog> self(this);
    QPointer<VesperConverterController> controller(_controller);
    // Taken before the await, because the controller's file can be cleared or replaced while the
    // conversion runs, and the result's name is built from it.
    const QString chosen = _controller->fileName().value_or(QString());
    // The result is its user's whatever became of the dialog and the page:
    // said to them, and offered for saving while that sign-in holds; once
    // it has ended nothing of it reaches whoever is signed in now.
    const AppMessageScope said = SessionScope::signInMessages();
    const CallScope signIn = SessionScope::current();
    const auto result = co_await _controller->convert();
    if (result) {
        {
            const AppMessageScopeGuard within(said);
            AppTooltipNotifier::instance().showResolved(
                ResolvedAppMessage{AppMessageStatus::info, kitTranslate(TR_KEY("tools_converter_success")),
                                   TR_KEY("tools_converter_success")});
        }
        // Tested after the conversion returns and before the save dialog opens, so an ended
        // sign-in gets no save dialog.
        if (SessionScope::holds(signIn)) {
            try {
                // Over this dialog while it is open; the save dialog is
                // awaited, so the dialog may be gone when it returns.
                QWidget* parent = self.data();
                const QString name = VesperConverterController::resultFileName(chosen, result->filename);
                co_await DocumentFileSaver::save(parent, result->bytes, name);
            } catch (...) {
                const AppMessageScopeGuard within(said);
                AppTooltipNotifier::instance().showErrorFromException(std::current_exception(),
                                                                      ERR_KEY("vesper.download.failed"));
            }
        }
    }
    // Reached with or without a result, and also after a failed save.
    if (self) {
        self->accept();
    }
}

void VesperUploadDialog::rebuild()
{
    const KitPalette palette = KitPalette::current();
    // The #dropZone selector keeps the border off the child widgets. HexArgb is needed because
    // name() alone drops the alpha: 13 of 255 is a tint of about 5 percent, and 128 is about half.
    _zone->setStyleSheet(
        _dragging ? QStringLiteral("#dropZone { border: 2px solid %1; background: %2; border-radius: 8px; }")
                        .arg(palette.primary.name(), kitWithAlpha(palette.primary, 13).name(QColor::HexArgb))
                  : QStringLiteral("#dropZone { border: 1.5px dashed %1; border-radius: 8px; }")
                        .arg(kitWithAlpha(palette.outline, 128).name(QColor::HexArgb)));
    // deleteLater waits for the event loop, so a rebuild reached from a click on a button in the
    // old content does not destroy that button inside its own signal.
    if (_content) {
        _content->deleteLater();
    }
    _content = new QWidget;
    auto* column = kitBareColumn(_content);
    QPointer<VesperUploadDialog> self(this);
    const bool converting = _controller->converting();
    const bool chosen = _controller->fileName().has_value();
    auto* icon = new QLabel;
    // A chosen file takes precedence over a drag: the icon stays green while another file is
    // dragged over the zone.
    const QColor iconColor = chosen      ? QColor::fromRgb(0x43A047)
                             : _dragging ? palette.primary
                                         : kitWithAlpha(palette.onSurface, 120);
    // The pixmap is drawn for the screen's scale: at a ratio of 2, the 44 by 44 icon is rendered
    // with 88 by 88 pixels.
    icon->setPixmap(kitGlyphIcon(chosen ? KitGlyphs::fileCheck : KitGlyphs::upload, iconColor)
                        .pixmap(QSize(44, 44), devicePixelRatioF()));
    column->addLayout(kitCentred(icon));
    column->addSpacing(12);
    if (chosen) {
        auto* row = new QHBoxLayout;
        auto* name = MyText::data(*_controller->fileName());
        name->setObjectName(QStringLiteral("chosenFile"));
        name->setFontWeight(600);
        name->setOverflow(MyTextOverflow::ellipsis);
        row->addStretch(1);
        row->addWidget(name);
        // The remove button is left out during a conversion, so the file cannot be cleared from
        // here while it is being used.
        if (!converting) {
            auto* remove = new QToolButton;
            remove->setIcon(kitGlyphIcon(KitGlyphs::x));
            remove->setToolTip(kitTranslate(TR_KEY("delete")));
            remove->setAutoRaise(true);
            connect(remove, &QToolButton::clicked, this, [this] { _controller->clearFile(); });
            row->addWidget(remove);
        }
        row->addStretch(1);
        column->addLayout(row);
    } else {
        auto* hint = new MyText(TR_KEY("tools_converter_drop_hint"));
        hint->setTextAlign(Qt::AlignCenter);
        column->addWidget(hint);
        auto* orText = new MyText(TR_KEY("tools_converter_drop_or"), MyTextType::bodySmall);
        orText->setMuted(true);
        orText->setTextAlign(Qt::AlignCenter);
        column->addWidget(orText);
    }
    column->addSpacing(12);
    auto* pick = new FormOutlinedButton(
        kitKeyLabel(TR_KEY("tools_converter_upload_btn"), palette.primary),
        [self] {
            if (self) {
                detachTask(self->pickFile());
            }
        },
        FormOutlinedButton::Options{.padding = kOutlinedToolbarPadding});
    pick->setEnabled(!converting);
    column->addLayout(kitCentred(pick));
    _host->addWidget(_content);

    // The convert button sits below the zone.
    auto* outer = static_cast<QVBoxLayout*>(body()->layout());
    // On the first call the layout holds just the zone and the spacing, so count() is 2 and
    // nothing is taken. Later calls find 3 items and remove the previous convert area. takeAt only
    // detaches the item, so the widget and the item are deleted separately.
    if (QLayoutItem* last = outer->count() > 2 ? outer->takeAt(2) : nullptr) {
        delete last->widget();
        delete last;
    }
    if (chosen) {
        auto* label = new QWidget;
        auto* labelRow = new QHBoxLayout(label);
        labelRow->setContentsMargins(0, 0, 0, 0);
        if (converting) {
            auto* ring = new KitProgressRing(14);
            ring->setColor(Qt::white);
            labelRow->addWidget(ring);
        }
        labelRow->addWidget(kitKeyLabel(converting ? TR_KEY("tools_converter_converting")
                                                   : TR_KEY("tools_converter_convert_btn"),
                                        Qt::white));
        auto* convert = new FormPrimaryButton(label, [self] {
            if (self) {
                detachTask(self->convertAndSave());
            }
        }, FormPrimaryButton::Options{200});
        convert->setObjectName(QStringLiteral("convert"));
        convert->setEnabled(!converting);
        auto* holder = new QWidget;
        kitBareColumn(holder)->addLayout(kitCentred(convert));
        outer->addWidget(holder);
    } else {
        // An empty widget fills item 2 when no file is chosen, so the layout has the same three
        // items after each rebuild.
        outer->addWidget(new QWidget);
    }
}

#include "moc_vesper_upload_dialog.cpp"
