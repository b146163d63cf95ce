#pragma once

#include <QPixmap>
#include <QWidget>

namespace numbrook {

// A box with a single-line border that draws its picture at the top left, on its own
// background colour; clicks are reported for the pictures that act as switches.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    void setPicture(const QString& name);
    QString picture() const { return picture_; }
    void setBackColour(const QColor& colour);
    QColor backColour() const;
    // A picture that switches something (the sound) is a button to a screen reader.
    void setActsAsButton(bool button) { actsAsButton_ = button; }
    bool actsAsButton() const { return actsAsButton_; }
    // Press the picture: what a click or a screen reader's press action does.
    void click() { Q_EMIT clicked(); }

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // A double click on a sound switch flips it once, not off and on again.
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QPixmap rendered(qreal ratio);

    QString picture_;
    QString cachedFor_;
    QPixmap cache_;
    bool pressed_ = false;
    bool actsAsButton_ = false;
};

} // namespace numbrook
