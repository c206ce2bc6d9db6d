/*
 * Implements the crosshair's settings. Each setter goes through Store, which writes the field and
 * then calls OnChange if one is set, so the listener already sees the new value.
 */
#include "charting/crosshair.h"

#include "platform/errors.h"

#include <algorithm>

TCrossHair::TCrossHair(QObject* parent) : QObject(parent) {}

template <class T> void TCrossHair::Store(T& field, const T& value)
{
    field = value;
    Changed();
}

void TCrossHair::Changed()
{
    if (OnChange)
        OnChange(this);
}

void TCrossHair::SetPosX(double value) { Store(posX_, value); }

void TCrossHair::SetPosY(double value) { Store(posY_, value); }

void TCrossHair::SetColor(TColor value) { Store(color_, value); }

void TCrossHair::SetMode(TCrossHMode value) { Store(mode_, value); }

void TCrossHair::SetLineType(TPenStyle value) { Store(lineType_, value); }

void TCrossHair::SetLineWid(int value) { Store(lineWid_, value); }

void TCrossHair::SetLayer(int value)
{
    // The layer is clamped before it is stored and notified; e.g. 0 becomes 1 and 20 becomes 16.
    Store(layer_, std::clamp(value, 1, 16));
}

void TCrossHair::Assign(const QObject* source)
{
    const auto* other = AssignSource<TCrossHair>(source, this);
    // Fields are copied directly rather than through Store, so a single notification follows all
    // seven.
    posX_ = other->posX_;
    posY_ = other->posY_;
    color_ = other->color_;
    mode_ = other->mode_;
    lineType_ = other->lineType_;
    lineWid_ = other->lineWid_;
    layer_ = other->layer_;
    Changed();
}
