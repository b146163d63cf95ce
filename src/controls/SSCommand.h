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

protected:
    void paintEvent(QPaintEvent* event) override;
    // The first half of a double click already pressed the button.
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

} // namespace numbrook
