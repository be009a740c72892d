// SPDX-License-Identifier: MIT
#include "Accessible.h"

#include "Forms.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QPointer>

namespace {

// Qt 6.4 has no call that asks a screen reader to say something (Qt 6.8 has
// QAccessibleAnnouncementEvent). What Orca speaks of its own accord, focus
// elsewhere, is a notification that shows: each TNotice::Show shows the
// notice's notification again, its one child holding the notice's text, and a
// screen reader reads that child as the notification shows. The notification
// itself has no name, as Orca puts on braille and in its list of notifications
// only what the name does not already say. Neither has a widget or pixels;
// they exist for assistive tools only. One class is both: the notification,
// and with IsText its child.
class NoticeInterface : public QAccessibleInterface {
public:
    NoticeInterface(TNotice* Notice, bool IsText) : FNotice(Notice), FIsText(IsText) {}
    ~NoticeInterface() override
    {
        if (FTextId)
            QAccessible::deleteAccessibleInterface(FTextId);
    }

    bool isValid() const override { return !FNotice.isNull(); }
    QObject* object() const override { return FIsText ? nullptr : FNotice.data(); }
    QWindow* window() const override { return parent() ? parent()->window() : nullptr; }
    QAccessible::Role role() const override { return FIsText ? QAccessible::StaticText : QAccessible::Notification; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invisible = !FNotice || FNotice->Text().isEmpty();
        return state;
    }
    QString text(QAccessible::Text Text) const override
    {
        return FIsText && Text == QAccessible::Name && FNotice ? FNotice->Text() : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return QRect(); }

    QAccessibleInterface* parent() const override
    {
        return FNotice ? QAccessible::queryAccessibleInterface(FIsText ? FNotice.data() : FNotice->parent()) : nullptr;
    }
    QAccessibleInterface* child(int Index) const override
    {
        if (FIsText || Index != 0)
            return nullptr;
        if (!FTextId)
            FTextId = QAccessible::registerAccessibleInterface(new NoticeInterface(FNotice, true));
        return QAccessible::accessibleInterface(FTextId);
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return FIsText ? 0 : 1; }
    int indexOfChild(const QAccessibleInterface* Child) const override { return Child && Child == child(0) ? 0 : -1; }

private:
    const QPointer<TNotice> FNotice;
    const bool FIsText;
    mutable QAccessible::Id FTextId = 0;
};

}  // namespace

QAccessibleInterface* NoticeAccessible(const QString& ClassName, QObject* Object)
{
    auto* notice =
        ClassName == QLatin1String(TNotice::staticMetaObject.className()) ? qobject_cast<TNotice*>(Object) : nullptr;
    return notice ? new NoticeInterface(notice, false) : nullptr;
}

// Installed by Qt's application object as it is made, before any form.
static void InstallNoticeAccessible() { QAccessible::installFactory(&NoticeAccessible); }
Q_COREAPP_STARTUP_FUNCTION(InstallNoticeAccessible)
