#pragma once

#include "app/files/picked_attachment.h"

#include <QList>
#include <QString>

// The files of one pick that were not added, each with why: shown together
// in one message kept until closed, one line a file ("name: reason"), so
// the user learns which of the files to look at.
class RefusedFiles
{
public:
    // `reasonKey`: the text key of why (one of the keys below).
    void add(const QString& filename, const QString& reasonKey);
    // A file the pick could not read; false when it was read.
    bool addUnread(const PickedAttachment& file);

    bool isEmpty() const { return _files.isEmpty(); }
    int size() const { return int(_files.size()); }
    // The message: a heading, then a line per file, in the order added, in
    // the language of the moment.
    QString text() const;
    // Shows the message as an error kept until closed, which follows a
    // change of language (nothing when no file was refused).
    void show() const;

    static const QString emptyKey;
    static const QString unreadableKey;
    static const QString tooLargeKey;
    static const QString limitKey;

private:
    struct Refused {
        QString filename;
        QString reasonKey;
    };
    QList<Refused> _files;
};
