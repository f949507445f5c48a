#include "screens/oauth_window/oauth_browser_dialog.h"

#include "screens/oauth_window/oauth_return_address.h"

#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

namespace {

// Stops every navigation to the return address, whether a link, a script or
// a server redirect, and reports it instead of loading it.
class OAuthBrowserPage : public QWebEnginePage {
public:
    OAuthBrowserPage(QWebEngineProfile *profile, QUrl returnAddress, std::function<void(const QUrl &)> onReturn,
                     QObject *parent)
        : QWebEnginePage(profile, parent)
        , _returnAddress(std::move(returnAddress))
        , _onReturn(std::move(onReturn))
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool isMainFrame) override
    {
        if (isOAuthReturnAddress(url, _returnAddress)) {
            if (isMainFrame)
                _onReturn(url);
            return false;
        }
        return true;
    }

    // Pop-ups open in the same window.
    QWebEnginePage *createWindow(WebWindowType) override { return this; }

private:
    QUrl _returnAddress;
    std::function<void(const QUrl &)> _onReturn;
};

} // namespace

OAuthBrowserDialog::OAuthBrowserDialog(const QUrl &authorizeUrl, const QUrl &returnAddress, const QString &title,
                                       QWidget *parent)
    : QDialog(parent)
    , _returnAddress(returnAddress)
{
    setObjectName(QStringLiteral("OAuthBrowserDialog"));
    setWindowTitle(title);
    setWindowModality(Qt::ApplicationModal);
    resize(560, 720);
    // A profile without a storage name is off the record: nothing is kept on disk.
    _profile = new QWebEngineProfile(this);
    _view = new QWebEngineView(this);
    _view->setObjectName(QStringLiteral("OAuthBrowserView"));
    _view->setPage(new OAuthBrowserPage(_profile, _returnAddress, [this](const QUrl &url) { onReturn(url); }, _view));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_view);
    _view->setUrl(authorizeUrl);
}

OAuthBrowserDialog::~OAuthBrowserDialog()
{
    // The page must go before its profile.
    delete _view;
    _view = nullptr;
}

void OAuthBrowserDialog::onReturn(const QUrl &address)
{
    if (_returned)
        return;
    _returned = address;
    // Leave the navigation callback before the dialog ends.
    QMetaObject::invokeMethod(this, &QDialog::accept, Qt::QueuedConnection);
}

#include "moc_oauth_browser_dialog.cpp"
