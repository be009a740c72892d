// SPDX-License-Identifier: MIT
#include "LabelAccessible.h"

#include <QAccessibleWidget>
#include <QLabel>
#include <QStringList>

namespace {

const QMetaObject* LabelClass = nullptr;
TLabelHint LabelHint = nullptr;

// What Qt's interface for a plain-text label gives, with the hint added to the
// description, what a short text stands for where the label shows it, and
// the label relations that the form description names.
class LabelAccessible : public QAccessibleWidget {
public:
    explicit LabelAccessible(QLabel* Label) : QAccessibleWidget(Label, QAccessible::StaticText) {}

    QString text(QAccessible::Text Text) const override
    {
        const auto* label = Label();
        switch (Text) {
            case QAccessible::Name:
                return label->accessibleName().isEmpty() ? label->text() : label->accessibleName();
            case QAccessible::Description: {
                QStringList parts;
                if (const QString role = label->accessibleDescription(); !role.isEmpty())
                    parts << role;
                // "na: not available", while the label shows "na".
                const QString meaning = label->property("TextMeaning").toString();
                if (!label->text().isEmpty() && meaning.startsWith(label->text() + QLatin1String(": ")))
                    parts << meaning;
                if (const QString hint = LabelHint(*label); !hint.isEmpty())
                    parts << hint;
                return parts.join(QLatin1String(". "));
            }
            default:
                return QAccessibleWidget::text(Text);
        }
    }

    // A value label is labelled by the caption its LabelledBy names, and a
    // caption labels every label whose LabelledBy names it.
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation Match) const override
    {
        QList<QPair<QAccessibleInterface*, QAccessible::Relation>> found = QAccessibleWidget::relations(Match);
        const QLabel* label = Label();
        const QWidget* form = label->parentWidget();
        if (!form)
            return found;
        const QList<QLabel*> siblings = form->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
        const QString by = label->property("LabelledBy").toString();
        for (QLabel* other : siblings) {
            if ((Match & QAccessible::Label) && !by.isEmpty() && other->objectName() == by)
                found.append({QAccessible::queryAccessibleInterface(other), QAccessible::Label});
            if ((Match & QAccessible::Labelled) && !label->objectName().isEmpty() &&
                other->property("LabelledBy").toString() == label->objectName())
                found.append({QAccessible::queryAccessibleInterface(other), QAccessible::Labelled});
        }
        return found;
    }

private:
    const QLabel* Label() const { return static_cast<const QLabel*>(widget()); }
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
