#pragma once

#include <QImage>
#include <QWidget>

namespace numbrook {

// The inside of a window: its background colour, a drawing layer for what the program draws
// straight onto the window, and the controls above both. A new background colour erases the
// drawing, as on the window it stands for.
class ClientArea : public QWidget {
    Q_OBJECT
public:
    explicit ClientArea(QWidget* parent = nullptr);

    void setBackgroundColour(const QColor& colour);
    QColor backgroundColour() const;

    // The layer at the window's device pixel ratio, created on first use; paint on it in
    // device-independent pixels, then repaint the part that changed.
    QImage& drawingLayer();
    void clearDrawing();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage layer_;
};

} // namespace numbrook
