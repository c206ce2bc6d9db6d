#pragma once

#include <QList>
#include <QString>

class QObject;

// What a form owns in the classic sense: the controls and non-visual
// components placed on it, in the order they were made, whichever widget
// they sit in. Qt's object tree holds more (a tab control's page stack, a text
// view's document and scroll bars, a chart's settings objects and rulers), so
// code that walks a form's components, the translator, walks this list.
void AddComponent(QObject* owner, QObject* component, const QString& name);
// The components owner holds that still exist, in the order they were added.
QList<QObject*> Components(const QObject* owner);
