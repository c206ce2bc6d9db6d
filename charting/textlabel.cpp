/*
 * Implements the label's setters and Assign. Each setter goes through Store, which writes the
 * field and then calls OnChange if one is set. Assign copies all fields directly, without Store,
 * and notifies once at the end.
 */
#include "charting/textlabel.h"

#include "platform/errors.h"

TCustomTextLabel::TCustomTextLabel(QObject* parent) : QObject(parent) {}

template <class T> void TCustomTextLabel::Store(T& field, const T& value)
{
    // The field is written before OnChange runs, so the handler reads the new value.
    field = value;
    if (OnChange)
        OnChange(this);
}

void TCustomTextLabel::SetPosX(double value) { Store(posX_, value); }
void TCustomTextLabel::SetPosY(double value) { Store(posY_, value); }
void TCustomTextLabel::SetShadowDx(int value) { Store(shadowDx_, value); }
void TCustomTextLabel::SetShadowDy(int value) { Store(shadowDy_, value); }
void TCustomTextLabel::SetColorShadow(TColor value) { Store(colorShadow_, value); }
void TCustomTextLabel::SetAlignment(TAlignment value) { Store(alignment_, value); }
void TCustomTextLabel::SetVerticalAlignment(TVerticalAlignment value) { Store(verticalAlignment_, value); }
void TCustomTextLabel::SetAttachToData(TTxtLblAttachMode value) { Store(attachToData_, value); }
void TCustomTextLabel::SetColorBkg(TColor value) { Store(colorBkg_, value); }
void TCustomTextLabel::SetColorBorder(TColor value) { Store(colorBorder_, value); }
void TCustomTextLabel::SetTransparent(bool value) { Store(transparent_, value); }
void TCustomTextLabel::SetFont(const TFont& value) { Store(font_, value); }
void TCustomTextLabel::SetCaption(const QString& value) { Store(caption_, value); }
void TCustomTextLabel::SetMode(TTxtLblMode value) { Store(mode_, value); }
void TCustomTextLabel::SetVisible(bool value) { Store(visible_, value); }

void TCustomTextLabel::SetLayer(int value)
{
    // A layer outside 1 .. 16, such as 0 or 17, is dropped silently: the field stays as it is and
    // no notification is sent.
    if (value >= 1 && value <= 16)
        Store(layer_, value);
}

// OnChange itself is not copied, so this label keeps its own handler.
void TCustomTextLabel::Assign(const QObject* source)
{
    const auto* other = AssignSource<TCustomTextLabel>(source, this);
    posX_ = other->posX_;
    posY_ = other->posY_;
    layer_ = other->layer_;
    shadowDx_ = other->shadowDx_;
    shadowDy_ = other->shadowDy_;
    colorShadow_ = other->colorShadow_;
    alignment_ = other->alignment_;
    verticalAlignment_ = other->verticalAlignment_;
    attachToData_ = other->attachToData_;
    colorBkg_ = other->colorBkg_;
    colorBorder_ = other->colorBorder_;
    transparent_ = other->transparent_;
    font_ = other->font_;
    caption_ = other->caption_;
    mode_ = other->mode_;
    visible_ = other->visible_;
    // A single notification after every field is copied means a handler never sees a half-assigned
    // label.
    if (OnChange)
        OnChange(this);
}
