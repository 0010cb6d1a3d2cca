#pragma once

#include <QColor>
#include <QPushButton>

// A command button of the graphical style: it paints its colour exactly,
// inside a plain raised bevel, whatever the widget style would draw.
class PaintedButton : public QPushButton {
    Q_OBJECT

public:
    explicit PaintedButton(QWidget *parent = nullptr);

    QColor backColor() const { return m_backColor; }
    void setBackColor(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_backColor;
};
