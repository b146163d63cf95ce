#pragma once

#include <QWidget>

namespace numbrook {

// A straight line between two points of its parent, drawn in the window text colour.
class LineControl : public QWidget {
    Q_OBJECT
public:
    LineControl(QPoint from, QPoint to, int width, QWidget* parent = nullptr);
    QPoint from() const { return from_; }
    QPoint to() const { return to_; }
    int lineWidth() const { return width_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPoint from_;
    QPoint to_;
    int width_;
};

} // namespace numbrook
