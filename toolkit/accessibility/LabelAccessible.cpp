// SPDX-License-Identifier: MIT
#include "Accessible.h"

#include "Controls.h"

#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QStringList>

namespace {

// What Qt's interface for a plain-text label gives, with more in the
// description: the label's accessibleDescription, the short text of what it
// shows; then, while it shows the text that its dynamic property TextMeaning
// begins with ("na: not available" while it shows "na"), that meaning; then
// its hint, put together now (Qt's own label interface reads a tooltip only
// in place of a description, and only one set as a text). A label whose
// dynamic property LabelledBy names a sibling label is labelled by it, and
// that one is its label, as assistive tools read relations.
class LabelInterface : public QAccessibleWidget {
public:
    explicit LabelInterface(TLabel* Label) : QAccessibleWidget(Label, QAccessible::StaticText), FLabel(Label) {}

    QString text(QAccessible::Text Text) const override
    {
        switch (Text) {
            case QAccessible::Name:
                return FLabel->accessibleName().isEmpty() ? FLabel->Caption() : FLabel->accessibleName();
            case QAccessible::Description: {
                QStringList parts;
                if (const QString role = FLabel->accessibleDescription(); !role.isEmpty())
                    parts << role;
                const QString meaning = FLabel->property("TextMeaning").toString();
                if (!FLabel->Caption().isEmpty() && meaning.startsWith(FLabel->Caption() + QLatin1String(": ")))
                    parts << meaning;
                if (const QString hint = FLabel->Hint(); !hint.isEmpty())
                    parts << hint;
                return parts.join(QLatin1String(". "));
            }
            default:
                return QAccessibleWidget::text(Text);
        }
    }

    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation Match) const override
    {
        QList<QPair<QAccessibleInterface*, QAccessible::Relation>> found = QAccessibleWidget::relations(Match);
        const QWidget* form = FLabel->parentWidget();
        if (!form)
            return found;
        const QString by = FLabel->property("LabelledBy").toString();
        for (QLabel* other : form->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
            if ((Match & QAccessible::Label) && !by.isEmpty() && other->objectName() == by)
                found.append({QAccessible::queryAccessibleInterface(other), QAccessible::Label});
            if ((Match & QAccessible::Labelled) && !FLabel->objectName().isEmpty() &&
                other->property("LabelledBy").toString() == FLabel->objectName())
                found.append({QAccessible::queryAccessibleInterface(other), QAccessible::Labelled});
        }
        return found;
    }

private:
    TLabel* const FLabel;
};

}  // namespace

QAccessibleInterface* LabelAccessible(const QString& ClassName, QObject* Object)
{
    auto* label =
        ClassName == QLatin1String(TLabel::staticMetaObject.className()) ? qobject_cast<TLabel*>(Object) : nullptr;
    return label ? new LabelInterface(label) : nullptr;
}

// Installed by Qt's application object as it is made, before any form.
static void InstallLabelAccessible() { QAccessible::installFactory(&LabelAccessible); }
Q_COREAPP_STARTUP_FUNCTION(InstallLabelAccessible)
