#include "shell/AccessibleRoles.h"

#include "controls/SSPanel.h"

#include <QAccessibleWidget>

namespace numbrook {

namespace {

class PanelAccessible final : public QAccessibleWidget {
public:
    explicit PanelAccessible(SSPanel* panel) : QAccessibleWidget(panel) {}

    QAccessible::Role role() const override {
        return panel()->actsAsButton() ? QAccessible::Button : QAccessible::StaticText;
    }

    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        if (panel()->actsAsButton())
            names.prepend(pressAction());
        return names;
    }

    void doAction(const QString& actionName) override {
        if (actionName == pressAction() && panel()->actsAsButton())
            panel()->click();
        else
            QAccessibleWidget::doAction(actionName);
    }

private:
    SSPanel* panel() const { return static_cast<SSPanel*>(widget()); }
};

QAccessibleInterface* accessibleFor(const QString& className, QObject* object) {
    if (!object || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (className == QLatin1String("numbrook::Screen"))
        return new QAccessibleWidget(
            widget, widget->windowType() == Qt::Dialog ? QAccessible::Dialog : QAccessible::Window);
    if (className == QLatin1String("numbrook::SSPanel"))
        return new PanelAccessible(static_cast<SSPanel*>(widget));
    return nullptr;
}

} // namespace

void installAccessibleRoles() {
    static const bool installed = [] {
        QAccessible::installFactory(accessibleFor);
        return true;
    }();
    (void)installed;
}

} // namespace numbrook
