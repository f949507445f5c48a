#pragma once

#include "ui/markdown/markdown_render_style.h"

#include <QTextBrowser>

#include <functional>

// The read-only view of a broadcast text (markdown with aligned blocks and
// styled spans): selectable, never loading an image or anything else the
// text refers to. Only web and mail links open, through the URL service;
// task boxes can be ticked only when a toggle callback is given, which
// receives the box's index over the whole text. Follows the theme.
//
// The text is rendered once into a document of its own, which the view then
// lays out as far as it shows it (the rest follows in steps while the program
// is idle). It is rendered again only when the text, the task callback's
// presence or the look the theme gives it changes: a new parent, a style
// sheet or a palette that leaves the theme's look as it was costs nothing.
class BroadcastMarkdownBody : public QTextBrowser
{
    Q_OBJECT

public:
    explicit BroadcastMarkdownBody(const QString& text = QString(), std::function<void(int)> onToggleTask = {},
                                   QWidget* parent = nullptr);

    void setMarkdownText(const QString& text);
    QString markdownText() const { return _text; }
    void setOnToggleTask(std::function<void(int)> onToggleTask);

    // How an accepted link is opened (the URL service by default).
    void setLinkOpener(std::function<void(const QString&)> opener);

    int taskCount() const { return _tasks; }
    // The text is blank: nothing is shown.
    bool isBlank() const { return _blank; }

    // What a click on an anchor does: a task box toggles (with a
    // callback), a link that passes the link rule opens, anything else is
    // ignored.
    void activateAnchor(const QString& href);

Q_SIGNALS:
    // The text has been rendered into a new document (document() is now
    // that one).
    void rendered();

protected:
    QVariant loadResource(int type, const QUrl& name) override;
    void changeEvent(QEvent* event) override;

private:
    void render();
    // Renders again when the theme's look differs from the one rendered.
    void followTheme();

    QString _text;
    MarkdownRenderStyle _style;
    std::function<void(int)> _onToggleTask;
    std::function<void(const QString&)> _opener;
    int _tasks = 0;
    bool _blank = true;
};
