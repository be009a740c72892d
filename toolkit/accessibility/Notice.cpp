// SPDX-License-Identifier: MIT
#include "Notice.h"

#include <QPointer>
#include <QWidget>

namespace {

class NoticeAccessible : public QAccessibleInterface {
public:
    explicit NoticeAccessible(QWidget* Owner) : FOwner(Owner) {}

    void Show(const QString& Text)
    {
        FText = Text;
        FShown = true;
    }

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

    QString text(QAccessible::Text Text) const override { return Text == QAccessible::Name ? FText : QString(); }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return QRect(); }

    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(FOwner.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

private:
    QPointer<QWidget> FOwner;
    QString FText;
    bool FShown = false;
};

}  // namespace

TNotice::~TNotice()
{
    if (FAccessible)
        QAccessible::deleteAccessibleInterface(FAccessible);
}

void TNotice::Announce()
{
    if (!QAccessible::isActive() || FText.IsEmpty())
        return;
    if (!FAccessible)
        FAccessible = QAccessible::registerAccessibleInterface(new NoticeAccessible(FOwner));
    auto* notice = static_cast<NoticeAccessible*>(QAccessible::accessibleInterface(FAccessible));
    notice->Show(FText.Text());
    QAccessibleEvent shown(notice, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}
