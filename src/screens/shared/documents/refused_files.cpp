/*
 * Collects the refused files of a pick and words them as one error message. The reasons are stored
 * as text keys and translated only when the text is built, so a message already shown can follow a
 * change of language.
 */
#include "screens/shared/documents/refused_files.h"

#include "core/i18n/text_keys.h"
#include "core/messages/app_tooltip_notifier.h"
#include "ui/kit/kit_translate.h"

const QString RefusedFiles::emptyKey = TR_KEY("files_refused_empty");
const QString RefusedFiles::unreadableKey = TR_KEY("files_refused_unreadable");
const QString RefusedFiles::tooLargeKey = TR_KEY("files_refused_too_large");
const QString RefusedFiles::limitKey = TR_KEY("files_refused_limit");

void RefusedFiles::add(const QString& filename, const QString& reasonKey)
{
    _files.append({filename, reasonKey});
}

// True means that the file is now on the list of refusals.
bool RefusedFiles::addUnread(const PickedAttachment& file)
{
    switch (file.unread) {
    case PickedAttachment::Unread::no:
        return false;
    case PickedAttachment::Unread::empty:
        add(file.filename, emptyKey);
        return true;
    case PickedAttachment::Unread::unreadable:
        add(file.filename, unreadableKey);
        return true;
    }
    // Reached only by a value that no case names; such a file counts as read.
    return false;
}

QString RefusedFiles::text() const
{
    QString text = kitTranslate(TR_KEY("files_refused_title"));
    for (const Refused& file : _files) {
        // The name is data, shown as given; the reason is a text of the program.
        text += QLatin1Char('\n') + file.filename + QStringLiteral(": ") + kitTranslate(file.reasonKey);
    }
    return text;
}

void RefusedFiles::show() const
{
    if (isEmpty()) {
        return;
    }
    ResolvedAppMessage message{AppMessageStatus::error, text(), TR_KEY("files_refused_title"), true};
    // The lambda holds its own copy of the list, as the message may outlive this object. It
    // ignores its argument and builds the whole text again.
    message.retranslate = [refused = *this](const QString&) { return refused.text(); };
    AppTooltipNotifier::instance().showResolved(message);
}
