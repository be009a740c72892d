// SPDX-License-Identifier: MIT
#include "Accessible.h"

#include "Forms.h"

#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QPointer>

namespace {

// Qt 6.4 has no call that asks a screen reader to say something (Qt 6.8 has
// QAccessibleAnnouncementEvent). What Orca speaks of its own accord, focus
// elsewhere, is a notification that shows, with no role word before it in a
// status bar, and it puts its text on braille and in its list. So the notice
// reads as a status bar holding the notification of its latest Show, a new
// one each Show, which holds what it says. None has a widget or pixels.
class NoticeInterface : public QAccessibleInterface {
public:
    enum TKind { StatusBar, Notification, Words };

    NoticeInterface(TNotice* Notice, TKind Kind, QAccessible::Id Parent = 0, String Said = {})
        : FNotice(Notice), FKind(Kind), FParent(Parent), FSaid(std::move(Said))
    {
    }
    ~NoticeInterface() override
    {
        if (FChild)
            QAccessible::deleteAccessibleInterface(FChild);
    }

    bool isValid() const override { return !FNotice.isNull(); }
    QObject* object() const override { return FKind == StatusBar ? FNotice.data() : nullptr; }
    QWindow* window() const override { return parent() ? parent()->window() : nullptr; }
    QAccessible::Role role() const override
    {
        return FKind == StatusBar      ? QAccessible::StatusBar
               : FKind == Notification ? QAccessible::Notification
                                       : QAccessible::StaticText;
    }
    QAccessible::State state() const override { return {}; }
    // No name for the notification, which Orca would speak before its text.
    QString text(QAccessible::Text Text) const override
    {
        return FKind == Words && Text == QAccessible::Name ? FSaid : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return QRect(); }

    QAccessibleInterface* parent() const override
    {
        if (FParent)
            return QAccessible::accessibleInterface(FParent);
        return FNotice ? QAccessible::queryAccessibleInterface(FNotice->parent()) : nullptr;
    }
    // The status bar makes the notification of a Show when first asked for it.
    QAccessibleInterface* child(int Index) const override
    {
        if (Index != 0 || !FNotice)
            return nullptr;
        if (FKind == StatusBar && FShown != FNotice->Shown()) {
            FShown = FNotice->Shown();
            if (FChild)
                QAccessible::deleteAccessibleInterface(FChild);
            auto* notification =
                new NoticeInterface(FNotice, Notification, QAccessible::uniqueId(const_cast<NoticeInterface*>(this)));
            FChild = QAccessible::registerAccessibleInterface(notification);
            notification->FChild =
                QAccessible::registerAccessibleInterface(new NoticeInterface(FNotice, Words, FChild, FNotice->Text()));
        }
        return FChild ? QAccessible::accessibleInterface(FChild) : nullptr;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return FKind != Words && FNotice && FNotice->Shown(); }
    int indexOfChild(const QAccessibleInterface* Child) const override { return Child && Child == child(0) ? 0 : -1; }

private:
    const QPointer<TNotice> FNotice;
    const TKind FKind;
    const QAccessible::Id FParent;  // none for the status bar, whose parent is the form
    const String FSaid;
    mutable QAccessible::Id FChild = 0;
    mutable int FShown = 0;  // the Show the status bar's child is of
};

}  // namespace

// A form as an application window, read by its title and accessibleDescription
// as it appears: Qt reads a top-level widget as a filler, with no title.
QAccessibleInterface* FormAccessible(const QString& ClassName, QObject* Object)
{
    auto* form =
        ClassName == QLatin1String(TForm::staticMetaObject.className()) ? qobject_cast<TForm*>(Object) : nullptr;
    return form && form->isWindow() ? new QAccessibleWidget(form, QAccessible::Window) : nullptr;
}

QAccessibleInterface* NoticeAccessible(const QString& ClassName, QObject* Object)
{
    auto* notice =
        ClassName == QLatin1String(TNotice::staticMetaObject.className()) ? qobject_cast<TNotice*>(Object) : nullptr;
    return notice ? new NoticeInterface(notice, NoticeInterface::StatusBar) : nullptr;
}

// Installed by Qt's application object as it is made, before any form.
static void InstallFormAccessible() { QAccessible::installFactory(&FormAccessible); }
static void InstallNoticeAccessible() { QAccessible::installFactory(&NoticeAccessible); }
Q_COREAPP_STARTUP_FUNCTION(InstallFormAccessible)
Q_COREAPP_STARTUP_FUNCTION(InstallNoticeAccessible)
