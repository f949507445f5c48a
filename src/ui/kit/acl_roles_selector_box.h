#pragma once

#include "domain/account/acl_role.h"

#include <QFrame>
#include <QList>
#include <QSet>

#include <functional>
#include <optional>

class KitLoadFailed;
class QScrollArea;
class QVBoxLayout;

// A bounded, scrolling list of check boxes, one per role of the service's
// role list, in which the user picks the global role bits of an account.
// Each row shows the role's caption and description. The box keeps no
// selection of its own: it shows the bits it is given and reports every
// toggle as a new set; its owner hands the set back with setSelectedBits.
// Without roles it shows its empty text; a role list that could not be read
// is no empty one: the box says so, with a retry, as the lists do.
class AclRolesSelectorBox : public QFrame
{
    Q_OBJECT

public:
    // The role name or description of a bit from the permission captions,
    // none when there is neither a caption nor a server name for it.
    using BitText = std::function<std::optional<QString>(int bit)>;

    struct Params
    {
        QList<AclRole> roles;
        QSet<int> selectedBits;
        std::function<void(QSet<int>)> onChanged;
        // The key of the text shown without roles (in the interface
        // language, following a switch).
        QString emptyKey;
        // The role list could not be read: the failed state and its retry
        // are shown instead of the empty text.
        bool loadFailed = false;
        std::function<void()> onRetry;
        double maxHeight = 196;
        BitText resolveBitName;
        BitText resolveBitDescription;
    };

    explicit AclRolesSelectorBox(Params params, QWidget* parent = nullptr);

    void setSelectedBits(const QSet<int>& bits);
    const QSet<int>& selectedBits() const { return _params.selectedBits; }
    QScrollArea* scrollArea() const { return _scroll; }
    const QList<AclRole>& roles() const { return _params.roles; }

    // The role list read again: its rows replace what the box showed.
    void setRoles(const QList<AclRole>& roles);
    // The list is being read again: a progress ring in place of the rows.
    void setLoading();
    // The list could not be read (again): the failed state with its retry.
    void setLoadFailed();
    bool loadFailed() const { return _params.loadFailed; }
    // The failed state while it is shown, else null.
    KitLoadFailed* loadFailedView() const { return _failed; }

    // The caption shown for a role: the captions' text, else the role's own
    // name trimmed, else the bit number.
    static QString resolveRoleText(const AclRole& role, const BitText& lookup);

    // Toggles the row of a bit as a click does.
    void toggle(int bit);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void build();
    // Drops what the box shows, before it shows something else.
    void clear();

    Params _params;
    QScrollArea* _scroll = nullptr;
    KitLoadFailed* _failed = nullptr;
    bool _loading = false;
    QVBoxLayout* _layout;
};
