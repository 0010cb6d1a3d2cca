#pragma once

#include "app/platform/look.h"

#include <QColor>
#include <QPushButton>

#include <functional>

// A command button of the graphical style: it paints its look exactly (its
// face, a plain raised, sunken or flat edge, its caption or none), whatever
// the widget style would draw. The look is asked for at every paint.
class PaintedButton : public QPushButton {
    Q_OBJECT

public:
    // How the button looks, pressed or not (app/platform/look.h).
    using Look = std::function<look::ButtonLook(bool pressed)>;

    explicit PaintedButton(Look look, QWidget *parent = nullptr);

    // The face it paints when not pressed.
    QColor backColor() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void paintEdge(QPainter &painter, const look::ButtonLook &look);

    Look m_look;
};
