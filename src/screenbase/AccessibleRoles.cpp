/*
 * Gives Qt the descriptions that screen readers get for the program's own widgets. Qt calls the
 * registered factory with a class name and the object; the factory looks first at two marks kept
 * as dynamic properties on the widget, then at the class name, and returns nullptr to leave the
 * widget to Qt. Qt keeps the interface it was given, so the marking functions drop one that
 * already exists. Panels and pictures work out their role and actions at each call, and so follow
 * later changes of the widget.
 */
#include "screenbase/AccessibleRoles.h"

#include "controls/PictureBox.h"
#include "controls/SSCommand.h"
#include "controls/SSPanel.h"

#include <QAccessibleWidget>

namespace numbrook {

namespace {

constexpr char kKeptFromScreenReaders[] = "numbrook_keptFromScreenReaders";
constexpr char kNotification[] = "numbrook_notification";

// Keeps all the states of a plain widget and adds the invisible one, whether or not the widget is
// on screen.
class UnspokenAccessible final : public QAccessibleWidget {
public:
    explicit UnspokenAccessible(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::StaticText) {}

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.invisible = true;
        return s;
    }
};

class PanelAccessible final : public QAccessibleWidget {
public:
    explicit PanelAccessible(SSPanel* panel) : QAccessibleWidget(panel) {}

    QAccessible::Role role() const override {
        // Asked of the panel each time: a panel made a button after its interface was built, as
        // setActsAsButton allows, still reports the right role.
        return panel()->actsAsButton() ? QAccessible::Button : QAccessible::StaticText;
    }

    // An empty line (the name before the certificate is printed, the grade under 70 %) says
    // nothing but its label: it is not there for a screen reader until it shows something.
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        if (!panel()->actsAsButton() && panel()->text().isEmpty())
            s.invisible = true;
        return s;
    }

    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        // Press goes ahead of the inherited names, so it is the first action a tool finds.
        if (panel()->actsAsButton())
            names.prepend(pressAction());
        return names;
    }

    void doAction(const QString& actionName) override {
        // The button test is repeated here because the panel may have changed since its actions
        // were listed; a press on a plain line falls through to the base class.
        if (actionName == pressAction() && panel()->actsAsButton())
            panel()->click();
        else
            QAccessibleWidget::doAction(actionName);
    }

private:
    SSPanel* panel() const { return static_cast<SSPanel*>(widget()); }
};

class PictureAccessible final : public QAccessibleWidget {
public:
    explicit PictureAccessible(PictureBox* box) : QAccessibleWidget(box) {}

    // An empty box (the one behind the welcome banner, a face box before its face) shows
    // nothing: it stays a filler, which screen readers pass over.
    QAccessible::Role role() const override {
        // Tested before the picture, so a box that acts as a button is one even while it is empty.
        if (box()->actsAsButton())
            return QAccessible::Button;
        return box()->picture().isEmpty() ? QAccessible::Client : QAccessible::Graphic;
    }

    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        if (box()->actsAsButton())
            names.prepend(pressAction());
        return names;
    }

    void doAction(const QString& actionName) override {
        if (actionName == pressAction() && box()->actsAsButton())
            box()->click();
        else
            QAccessibleWidget::doAction(actionName);
    }

private:
    PictureBox* box() const { return static_cast<PictureBox*>(widget()); }
};

// Chosen when the interface is built, from displayOnly() at that moment; unlike a panel's role, it
// does not follow a later change.
class DisplayButtonAccessible final : public QAccessibleWidget {
public:
    explicit DisplayButtonAccessible(SSCommand* button)
        : QAccessibleWidget(button, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override {
        const auto* button = static_cast<const SSCommand*>(widget());
        // A name set explicitly wins; the caption only stands in for a missing one.
        if (t == QAccessible::Name && button->accessibleName().isEmpty())
            return button->text();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* accessibleFor(const QString& className, QObject* object) {
    if (!object || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    // The marks come before the class names, so a marked panel does not get a PanelAccessible.
    // With both marks set, this one wins.
    if (widget->property(kKeptFromScreenReaders).toBool())
        return new UnspokenAccessible(widget);
    if (widget->property(kNotification).toBool())
        return new QAccessibleWidget(widget, QAccessible::Notification);
    // Qt asks again with each base class's name until it gets an interface, so a ResultsScreen,
    // unknown by its own name, is recognised here as a Screen.
    if (className == QLatin1String("numbrook::Screen"))
        return new QAccessibleWidget(
            widget, widget->windowType() == Qt::Dialog ? QAccessible::Dialog : QAccessible::Window);
    if (className == QLatin1String("numbrook::SSPanel"))
        return new PanelAccessible(static_cast<SSPanel*>(widget));
    if (className == QLatin1String("numbrook::PictureBox"))
        return new PictureAccessible(static_cast<PictureBox*>(widget));
    // Other command buttons are left to Qt's own button.
    if (className == QLatin1String("numbrook::SSCommand") &&
        static_cast<SSCommand*>(widget)->displayOnly())
        return new DisplayButtonAccessible(static_cast<SSCommand*>(widget));
    return nullptr;
}

} // namespace

void keepFromScreenReaders(QWidget& widget) {
    widget.setProperty(kKeptFromScreenReaders, true);
    // The widget's first text, set as it was built, may already have made Qt's own
    // description of it: dropped, the next reader gets this one.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(&widget))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

void markAsNotification(QWidget& widget) {
    widget.setProperty(kNotification, true);
    // The query builds an interface where none exists yet; dropping that one too does no harm, as
    // the next query builds another from the mark.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(&widget))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

void installAccessibleRoles() {
    // The initialiser of a local static runs once, so every Screen constructor can call this and
    // the factory is registered a single time.
    static const bool installed = [] {
        QAccessible::installFactory(accessibleFor);
        return true;
    }();
    (void)installed;
}

} // namespace numbrook
