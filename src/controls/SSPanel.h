#pragma once

#include <QWidget>

namespace numbrook {

// Bevelled 3-D panel with one line of centred text; the results screen uses panels both as
// text lines and as buttons, so a click is reported.
class SSPanel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)
public:
    explicit SSPanel(QWidget* parent = nullptr);

    QString text() const { return text_; }
    void setText(const QString& text);
    void setTextColour(const QColor& colour);
    QColor textColour() const;
    void setBackColour(const QColor& colour);
    QColor backColour() const;

    // A panel that shows what a person typed: rather than cut the text off, it draws it in
    // the largest size that fits.
    void setShrinkToFit(bool shrink);

    // A panel the screen uses as a button takes the keyboard focus (Tab) and is pressed with
    // Space, Return or Enter as well as with the mouse; a held key or a double click presses
    // it once.
    void setActsAsButton(bool button);
    bool actsAsButton() const { return actsAsButton_; }
    // Press the panel: what a click, a key or a screen reader's press action does.
    void click();

    // Where, how and in which font the text is drawn.
    QRect textArea() const;
    int textFlags() const;
    QFont paintFont() const;

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int flagsFor(const QFont& font) const;

    QString text_;
    bool pressed_ = false;
    bool shrinkToFit_ = false;
    bool actsAsButton_ = false;
    bool spaceDown_ = false;
};

} // namespace numbrook
