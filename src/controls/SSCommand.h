#pragma once

#include <QAbstractButton>

namespace numbrook {

// Bevelled 3-D command button: centred caption in its own colour on a button face.
class SSCommand : public QAbstractButton {
    Q_OBJECT
public:
    explicit SSCommand(QWidget* parent = nullptr);

    void setTextColour(const QColor& colour);
    QColor textColour() const;

    QSize sizeHint() const override;
    // A button of the design that only shows a text (the question counter, the welcome line):
    // a screen reader reads it as text rather than offer a press that does nothing.
    void setDisplayOnly(bool displayOnly);
    bool displayOnly() const { return displayOnly_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    // The first half of a double click already pressed the button.
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    bool displayOnly_ = false;
};

} // namespace numbrook
