// SPDX-License-Identifier: MIT
#include "Accessible.h"

#include "Controls.h"

#include <QAccessibleWidget>
#include <QCoreApplication>

namespace {

// What Qt's interface for a plain-text label gives, named otherwise while it
// shows the text that its dynamic property TextMeaning begins with ("na: not
// available" names it "not available" while it shows "na"), and described by
// its accessibleDescription alone: its hint is a tooltip's, in numbers and
// signs. A label whose dynamic property LabelledBy names a sibling label is
// labelled by it, and that one is its label, as assistive tools read
// relations.
class LabelInterface : public QAccessibleWidget {
public:
    explicit LabelInterface(TLabel* Label) : QAccessibleWidget(Label, QAccessible::StaticText), FLabel(Label) {}

    QString text(QAccessible::Text Text) const override
    {
        if (Text == QAccessible::Description)
            return FLabel->accessibleDescription();
        if (Text != QAccessible::Name)
            return QAccessibleWidget::text(Text);
        const QString meaning = FLabel->property("TextMeaning").toString();
        const QString shown = FLabel->Caption() + QLatin1String(": ");
        if (!FLabel->Caption().isEmpty() && meaning.startsWith(shown))
            return meaning.mid(shown.size());
        return FLabel->accessibleName().isEmpty() ? FLabel->Caption() : FLabel->accessibleName();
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

// A push button as Qt's reads one, but a press is a click at once: Qt 6.4's
// animates the click and starts it again on each press, so that presses
// quicker than the animation make one click.
class ButtonInterface : public QAccessibleWidget {
public:
    explicit ButtonInterface(TButton* Button) : QAccessibleWidget(Button, QAccessible::Button), FButton(Button) {}

    QString text(QAccessible::Text Text) const override
    {
        return Text == QAccessible::Name ? FButton->text() : QAccessibleWidget::text(Text);
    }
    QStringList actionNames() const override { return QStringList{pressAction()} << QAccessibleWidget::actionNames(); }
    void doAction(const QString& Action) override
    {
        Action == pressAction() ? FButton->click() : QAccessibleWidget::doAction(Action);
    }

private:
    TButton* const FButton;
};

}  // namespace

QAccessibleInterface* LabelAccessible(const QString& ClassName, QObject* Object)
{
    auto* label =
        ClassName == QLatin1String(TLabel::staticMetaObject.className()) ? qobject_cast<TLabel*>(Object) : nullptr;
    return label ? new LabelInterface(label) : nullptr;
}

QAccessibleInterface* ButtonAccessible(const QString& ClassName, QObject* Object)
{
    auto* button =
        ClassName == QLatin1String(TButton::staticMetaObject.className()) ? qobject_cast<TButton*>(Object) : nullptr;
    return button ? new ButtonInterface(button) : nullptr;
}

// Installed by Qt's application object as it is made, before any form.
static void InstallLabelAccessible() { QAccessible::installFactory(&LabelAccessible); }
static void InstallButtonAccessible() { QAccessible::installFactory(&ButtonAccessible); }
Q_COREAPP_STARTUP_FUNCTION(InstallLabelAccessible)
Q_COREAPP_STARTUP_FUNCTION(InstallButtonAccessible)
