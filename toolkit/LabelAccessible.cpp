// SPDX-License-Identifier: MIT
#include "LabelAccessible.h"

#include "Controls.h"

#include <QAccessibleWidget>

namespace {

// What Qt's interface for a plain-text label gives, with the hint added to the
// description.
class LabelAccessible : public QAccessibleWidget {
public:
    explicit LabelAccessible(TLabel* Label) : QAccessibleWidget(Label, QAccessible::StaticText) {}

    QString text(QAccessible::Text Text) const override
    {
        const auto* label = static_cast<const TLabel*>(widget());
        switch (Text) {
            case QAccessible::Name:
                // A name set for assistive tools takes precedence over the caption.
                return label->accessibleName().isEmpty() ? label->text() : label->accessibleName();
            case QAccessible::Description: {
                const String role = label->accessibleDescription();
                const String hint = label->Hint();
                // The separator goes in only between two texts: "seven" with the hint "open" reads
                // "seven. open", while either one alone is returned as it is.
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
    // Qt asks with the class name of the object and then of each base class in turn, so an object
    // of a class derived from TLabel also gets here under TLabel's name.
    if (ClassName == QLatin1String(TLabel::staticMetaObject.className()))
        if (auto* label = qobject_cast<TLabel*>(Object))
            return new LabelAccessible(label);
    // Null lets Qt go on to its other factories.
    return nullptr;
}

}  // namespace

void InstallLabelAccessible()
{
    static const bool installed = (QAccessible::installFactory(&LabelFactory), true);
    (void)installed;
}
