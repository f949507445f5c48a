#pragma once

#include <QTextBrowser>

#include <functional>

// The read-only view of a broadcast text (markdown with aligned blocks and
// styled spans): selectable, never loading an image or anything else the
// text refers to. Only web and mail links open, through the URL service;
// task boxes can be ticked only when a toggle callback is given, which
// receives the box's index over the whole text. Follows the theme.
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

    QSize sizeHint() const override;

protected:
    QVariant loadResource(int type, const QUrl& name) override;
    void changeEvent(QEvent* event) override;

private:
    void render();

    QString _text;
    std::function<void(int)> _onToggleTask;
    std::function<void(const QString&)> _opener;
    int _tasks = 0;
    bool _blank = true;
};
