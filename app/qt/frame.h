#pragma once

#include <QGroupBox>

// A frame: an etched rectangle with its caption set into the top edge, drawn
// over the window's own background, whatever the widget style would draw.
class PaintedFrame : public QGroupBox {
    Q_OBJECT

public:
    explicit PaintedFrame(QWidget *parent = nullptr) : QGroupBox(parent) {}

protected:
    void paintEvent(QPaintEvent *event) override;
};
