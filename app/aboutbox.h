#pragma once

#include "platform/linklabel.h"

#include <QDialog>

class TBevelPanel;
class QLabel;
class QPushButton;

// The About box: the program's name, version, description and two web addresses
// that open in the desktop's default handler.
class TFrmAbout : public QDialog {
    Q_OBJECT

public:
    explicit TFrmAbout(QWidget* parent = nullptr);

    // The address the home-page label opens.
    QString HomePageURL;
    // The address of the collection of simulations, shown and opened by LblSimus.
    static const QString SimulationsURL;

    void SetNameAndVersion(const QString& name, const QString& version);
    // The web-site and description texts of the dialog language: German for
    // "lggerman" in any case, English otherwise.
    void SetLanguageTexts(const QString& dialogLanguage);

    void FormShow();
    void LblHomePageClick();
    void LblSimusClick();
    void LblHomePageMouseMove();
    void LblSimusMouseMove();
    void Panel2MouseMove();
    void BButOKClick();

    QLabel* LblName = nullptr;
    QLabel* LblVersion = nullptr;
    QLabel* LblAuthor = nullptr;
    QLabel* LblCopyright = nullptr;
    QLabel* LblDescription = nullptr;
    QLabel* LblWebSite = nullptr;
    TLinkLabel* LblHomePage = nullptr;
    TLinkLabel* LblSimus = nullptr;
    TBevelPanel* Panel1 = nullptr;
    TBevelPanel* Panel2 = nullptr;
    QPushButton* BButOK = nullptr;

    // Every showing centres the box's client area on the screen.
    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetLinkColor(QLabel* label, bool hovered);
};
