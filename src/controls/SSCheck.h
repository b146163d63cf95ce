#pragma once

#include <QAbstractButton>

namespace numbrook {

// Bevelled 3-D check box: a white square with a tick, the caption to its right.
class SSCheck : public QAbstractButton {
    Q_OBJECT
public:
    explicit SSCheck(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    // A double click ticks or unticks once, not twice.
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

} // namespace numbrook
