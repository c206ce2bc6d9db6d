#pragma once

#include <QString>
#include <QWidget>

// A page of a tab control whose caption is a published property, so that the
// translator walking the window translates the tab's text too.
class TTabSheet : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)

public:
    using QWidget::QWidget;

    // The text of this page's tab; empty while the page is in no tab control.
    QString Caption() const;
    void SetCaption(const QString& value);
};
