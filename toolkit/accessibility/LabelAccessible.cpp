// SPDX-License-Identifier: MIT
#include "LabelAccessible.h"

#include <QAccessibleWidget>
#include <QLabel>

namespace {

const QMetaObject* LabelClass = nullptr;
TLabelHint LabelHint = nullptr;

// What Qt's interface for a plain-text label gives, with the hint added to the
// description.
class LabelAccessible : public QAccessibleWidget {
public:
    explicit LabelAccessible(QLabel* Label) : QAccessibleWidget(Label, QAccessible::StaticText) {}

    QString text(QAccessible::Text Text) const override
    {
        const auto* label = static_cast<const QLabel*>(widget());
        switch (Text) {
            case QAccessible::Name:
                return label->accessibleName().isEmpty() ? label->text() : label->accessibleName();
            case QAccessible::Description: {
                const QString role = label->accessibleDescription();
                const QString hint = LabelHint(*label);
                if (role.isEmpty() || hint.isEmpty())
                    return role.isEmpty() ? hint : role;
                return role + QLatin1String(". ") + hint;
            }
            default:
                return QAccessibleWidget::text(Text);
        }
    }
};

QAccessibleInterface* LabelFactory(const QString& ClassName, QObject* Object)
{
    if (ClassName == QLatin1String(LabelClass->className()))
        if (auto* label = qobject_cast<QLabel*>(Object); label && LabelClass->cast(label))
            return new LabelAccessible(label);
    return nullptr;
}

}  // namespace

void InstallLabelAccessible(const QMetaObject& Class, TLabelHint Hint)
{
    if (LabelClass)
        return;
    LabelClass = &Class;
    LabelHint = Hint;
    QAccessible::installFactory(&LabelFactory);
}
