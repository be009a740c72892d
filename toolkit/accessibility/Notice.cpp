// SPDX-License-Identifier: MIT
#include "Notice.h"

#include <QPointer>
#include <QWidget>

#include <utility>

namespace {

class NoticeAccessible;

// The notice's text, the notification's one child.
class NoticeTextAccessible : public QAccessibleInterface {
public:
    explicit NoticeTextAccessible(NoticeAccessible* Notice) : FNotice(Notice) {}

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override;
    QString text(QAccessible::Text Text) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return QRect(); }

    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

private:
    NoticeAccessible* FNotice;
};

class NoticeAccessible : public QAccessibleInterface {
public:
    explicit NoticeAccessible(QWidget* Owner) : FOwner(Owner)
    {
        FTextId = QAccessible::registerAccessibleInterface(new NoticeTextAccessible(this));
    }
    ~NoticeAccessible() override { QAccessible::deleteAccessibleInterface(FTextId); }

    void Show(const QString& Text)
    {
        FText = Text;
        FShown = true;
    }
    const QString& Text() const { return FText; }
    bool Shown() const { return FShown; }

    bool isValid() const override { return !FOwner.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return FOwner ? FOwner->window()->windowHandle() : nullptr; }
    QAccessible::Role role() const override { return QAccessible::Notification; }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invisible = !FShown;
        return state;
    }

    QString text(QAccessible::Text) const override { return QString(); }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return QRect(); }

    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(FOwner.data()); }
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
    QPointer<QWidget> FOwner;
    QAccessible::Id FTextId = 0;
    QString FText;
    bool FShown = false;
};

bool NoticeTextAccessible::isValid() const { return FNotice->isValid(); }
QWindow* NoticeTextAccessible::window() const { return FNotice->window(); }
QAccessibleInterface* NoticeTextAccessible::parent() const { return FNotice; }
QString NoticeTextAccessible::text(QAccessible::Text Text) const
{
    return Text == QAccessible::Name ? FNotice->Text() : QString();
}

QAccessible::State NoticeTextAccessible::state() const
{
    QAccessible::State state;
    state.invisible = !FNotice->Shown();
    return state;
}

}  // namespace

TNotice::~TNotice()
{
    if (FAccessible)
        QAccessible::deleteAccessibleInterface(FAccessible);
}

void TNotice::Announce()
{
    const std::any before = std::exchange(FBefore, std::any());
    if (!QAccessible::isActive() || FText.IsEmpty())
        return;
    if (!FAccessible)
        FAccessible = QAccessible::registerAccessibleInterface(new NoticeAccessible(FOwner));
    auto* notice = static_cast<NoticeAccessible*>(QAccessible::accessibleInterface(FAccessible));
    notice->Show(FText.Text(before));
    // A screen reader keeps the text it last read until told that it changed.
    QAccessibleEvent named(notice->child(0), QAccessible::NameChanged);
    QAccessible::updateAccessibility(&named);
    QAccessibleEvent shown(notice, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}
