// SPDX-License-Identifier: MIT
#include "Accessible.h"

#include "Forms.h"

#include <QAccessibleObject>
#include <QPointer>
#include <QWidget>

namespace {

// Qt 6.4 has no call that asks a screen reader to say something. What Orca
// speaks of its own accord, focus elsewhere, is a notification that shows:
// each TNotice::Show shows the notice's notification again, its one child
// holding the notice's text, and a screen reader reads that child as the
// notification shows. The notification itself has no name, as Orca puts on
// braille and in its list of notifications only what the name does not
// already say. Neither has a widget or pixels; they exist for assistive tools
// only.
// The notice's text, the notification's one child.
class NoticeTextInterface : public QAccessibleInterface {
public:
    explicit NoticeTextInterface(TNotice* Notice) : FNotice(Notice) {}

    bool isValid() const override { return !FNotice.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return parent() ? parent()->window() : nullptr; }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override { return parent() ? parent()->state() : QAccessible::State(); }
    QString text(QAccessible::Text Text) const override
    {
        return Text == QAccessible::Name && FNotice ? FNotice->Text() : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return QRect(); }

    QAccessibleInterface* parent() const override
    {
        return FNotice ? QAccessible::queryAccessibleInterface(FNotice.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

private:
    QPointer<TNotice> FNotice;
};

class NoticeInterface : public QAccessibleObject {
public:
    explicit NoticeInterface(TNotice* Notice)
        : QAccessibleObject(Notice),
          FNotice(Notice),
          FTextId(QAccessible::registerAccessibleInterface(new NoticeTextInterface(Notice)))
    {
    }
    ~NoticeInterface() override { QAccessible::deleteAccessibleInterface(FTextId); }

    QWindow* window() const override
    {
        const QWidget* owner = isValid() ? qobject_cast<const QWidget*>(FNotice->parent()) : nullptr;
        return owner ? owner->window()->windowHandle() : nullptr;
    }
    QAccessible::Role role() const override { return QAccessible::Notification; }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invisible = !isValid() || !FNotice->Shown();
        return state;
    }

    QString text(QAccessible::Text) const override { return QString(); }
    QRect rect() const override { return QRect(); }

    QAccessibleInterface* parent() const override
    {
        return isValid() ? QAccessible::queryAccessibleInterface(FNotice->parent()) : nullptr;
    }
    QAccessibleInterface* child(int Index) const override
    {
        return Index == 0 ? QAccessible::accessibleInterface(FTextId) : nullptr;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 1; }
    int indexOfChild(const QAccessibleInterface* Child) const override
    {
        return Child && Child == QAccessible::accessibleInterface(FTextId) ? 0 : -1;
    }

private:
    TNotice* const FNotice;
    const QAccessible::Id FTextId;
};

}  // namespace

QAccessibleInterface* NoticeAccessible(const QString& ClassName, QObject* Object)
{
    auto* notice =
        ClassName == QLatin1String(TNotice::staticMetaObject.className()) ? qobject_cast<TNotice*>(Object) : nullptr;
    return notice ? new NoticeInterface(notice) : nullptr;
}
