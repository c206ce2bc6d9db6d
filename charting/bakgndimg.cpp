/*
 * Holds the backdrop settings and calls OnChange, if one is set, after every setter stores its
 * value. There is no equality check, so setting the same value again notifies again. Unless
 * IncludePath is on, the name is cut down to its file-name part.
 */
#include "charting/bakgndimg.h"

#include <QFileInfo>

TBakGndImg::TBakGndImg(QObject* parent) : QObject(parent) {}

template <class T> void TBakGndImg::Store(T& field, const T& value)
{
    field = value;
    if (OnChange)
        OnChange(this);
}

void TBakGndImg::SetName(const QString& value)
{
    Store(name_, includePath_ ? value : QFileInfo(value).fileName());
}

void TBakGndImg::SetIncludePath(bool value)
{
    includePath_ = value;
    // Turning IncludePath back on does not restore a path that has already been dropped.
    if (!value)
        name_ = QFileInfo(name_).fileName();
    if (OnChange)
        OnChange(this);
}

void TBakGndImg::SetFillMode(TBkgFill value) { Store(fillMode_, value); }
void TBakGndImg::SetAreaMode(TBGAreaMode value) { Store(areaMode_, value); }
void TBakGndImg::SetAreaColor(TColor value) { Store(areaColor_, value); }
void TBakGndImg::SetAreaLeft(double value) { Store(areaLeft_, value); }
void TBakGndImg::SetAreaRight(double value) { Store(areaRight_, value); }
void TBakGndImg::SetAreaTop(double value) { Store(areaTop_, value); }
void TBakGndImg::SetAreaBottom(double value) { Store(areaBottom_, value); }
