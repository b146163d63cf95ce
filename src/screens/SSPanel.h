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

private:
    int flagsFor(const QFont& font) const;

    QString text_;
    bool pressed_ = false;
    bool shrinkToFit_ = false;
};

} // namespace numbrook
