#include "app/aboutbox.h"

#include "app/bevelpanel.h"
#include "app/glyphs.h"
#include "app/windowflags.h"
#include "platform/accessiblecontrols.h"
#include "platform/components.h"
#include "platform/graphicstypes.h"
#include "platform/linklabel.h"
#include "platform/shell.h"

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

// Shown as the text of LblSimus and opened by LblSimusClick, so the label and the address it opens
// always agree.
const QString TFrmAbout::SimulationsURL = QStringLiteral("https://simulations.quadrilo.org/");

namespace {

// Creates the label as a child of parent, which may be a panel, so geometry is relative to that
// parent, and registers it with the form under name.
QLabel* MakeLabel(QWidget* form, QWidget* parent, const QString& name, QRect geometry, Qt::Alignment alignment,
                  const QString& text = QString())
{
    auto* label = new QLabel(text, parent);
    AddComponent(form, label, name);
    label->setGeometry(geometry);
    label->setAlignment(alignment);
    return label;
}

// Changes only the WindowText role of a copy of the label's palette, so every other colour the
// label inherits stays as it was.
void SetTextColor(QLabel* label, TColor color)
{
    QPalette colors = label->palette();
    colors.setColor(QPalette::WindowText, QColor::fromRgb(ColorToQRgb(color)));
    label->setPalette(colors);
}

// Panels are always children of the form itself; their geometry is in dialog coordinates.
TBevelPanel* MakePanel(QWidget* form, const QString& name, QRect geometry)
{
    auto* panel = new TBevelPanel(form);
    AddComponent(form, panel, name);
    panel->setGeometry(geometry);
    return panel;
}

} // namespace

TFrmAbout::TFrmAbout(QWidget* parent) : QDialog(parent)
{
    // Called first, before any control of the box is created.
    InstallAccessibleControls();
    setObjectName(QStringLiteral("FrmAbout"));
    setWindowTitle(QStringLiteral("LX_About"));
    setWindowFlags(FixedDialogFlags(Qt::Dialog));
    // The client area every position below is laid out in: for example, the OK button ends at 424
    // + 113 = 537 across and 296 + 33 = 329 down, inside 543 x 332.
    setFixedSize(543, 332);
    setFont(ToControlFont(QStringLiteral("Arial"), 13));
    setWindowIcon(QIcon(QPixmap::fromImage(AboutIconImage())));
    QPalette colors = palette();
    colors.setColor(QPalette::Window, QColor::fromRgb(ColorToQRgb(clBtnFace)));
    setPalette(colors);

    Panel1 = MakePanel(this, QStringLiteral("Panel1"), {8, 10, 529, 127});
    // Label positions are inside Panel1: 8 + 513 = 521 leaves 8 pixels to the panel's width of 529
    // on either side.
    LblName = MakeLabel(this, Panel1, QStringLiteral("LblName"), {8, 12, 513, 34}, Qt::AlignCenter);
    LblName->setFont(ToControlFont(QStringLiteral("Arial"), 30, fsBold | fsItalic));
    SetTextColor(LblName, clMaroon);
    LblVersion = MakeLabel(this, Panel1, QStringLiteral("LblVersion"), {8, 50, 513, 16}, Qt::AlignCenter);
    LblAuthor = MakeLabel(this, Panel1, QStringLiteral("LblAuthor"), {8, 74, 513, 16}, Qt::AlignCenter);
    LblCopyright = MakeLabel(this, Panel1, QStringLiteral("LblCopyright"), {8, 100, 513, 16}, Qt::AlignCenter,
                             QStringLiteral("LX_Copyright"));

    // Placed on the dialog between the panels (Panel1 ends at 137, Panel2 starts at 224); word
    // wrap lets the long description take several lines within its 65 pixels.
    LblDescription = MakeLabel(this, this, QStringLiteral("LblDescription"), {8, 152, 529, 65}, Qt::AlignHCenter | Qt::AlignTop);
    LblDescription->setWordWrap(true);
    SetTextColor(LblDescription, clMaroon);

    Panel2 = MakePanel(this, QStringLiteral("Panel2"), {8, 224, 529, 65});
    // Mouse tracking makes moves arrive without a pressed button, and the filter sends them to
    // eventFilter, which resets both links when the pointer is on the panel but off the links.
    Panel2->setMouseTracking(true);
    Panel2->installEventFilter(this);
    LblWebSite = MakeLabel(this, Panel2, QStringLiteral("LblWebSite"), {8, 8, 137, 49}, Qt::AlignRight | Qt::AlignTop);
    LblWebSite->setWordWrap(true);
    // Its text and the address it opens are separate: a click opens HomePageURL, whatever the
    // label shows.
    LblHomePage = new TLinkLabel(QStringLiteral("LX_HomePage"), Panel2);
    AddComponent(this, LblHomePage, QStringLiteral("LblHomePage"));
    LblHomePage->setGeometry(152, 12, 369, 16);
    // The callbacks capture this; the labels are children of Panel2, which belongs to the box, so
    // they go away with it.
    LblHomePage->OnClick = [this] { LblHomePageClick(); };
    LblSimus = new TLinkLabel(SimulationsURL, Panel2);
    AddComponent(this, LblSimus, QStringLiteral("LblSimus"));
    LblSimus->setGeometry(152, 36, 369, 16);
    LblSimus->OnClick = [this] { LblSimusClick(); };
    for (TLinkLabel* link : {LblHomePage, LblSimus}) {
        link->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        link->setFont(ToControlFont(QStringLiteral("Courier New"), 13, fsBold | fsUnderline));
        link->setCursor(Qt::PointingHandCursor);
        link->setMouseTracking(true);
        // With tracking and this filter, moves over the link reach eventFilter, which turns it red
        // and stops the move there.
        link->installEventFilter(this);
        // Both links start in the unhovered colour.
        SetLinkColor(link, false);
    }
    LblHomePage->hide(); // hidden in the design; every showing makes it visible

    BButOK = new QPushButton(QIcon(QPixmap::fromImage(OkGlyph())), QStringLiteral("LX_OK"), this);
    AddComponent(this, BButOK, QStringLiteral("BButOK"));
    BButOK->setGeometry(424, 296, 113, 33);
    BButOK->setIconSize(QSize(21, 21));
    // As the default button, OK is pressed by Enter wherever the focus is inside the box.
    BButOK->setDefault(true);
    // The click closes the box through accept.
    connect(BButOK, &QPushButton::clicked, this, &TFrmAbout::BButOKClick);
    // The keyboard starts on OK (Enter closes the box) and Tab goes on to the links.
    setTabOrder(BButOK, LblHomePage);
    setTabOrder(LblHomePage, LblSimus);
}

// Replaces both texts as given, with no checking or trimming.
void TFrmAbout::SetNameAndVersion(const QString& name, const QString& version)
{
    LblName->setText(name);
    LblVersion->setText(version);
}

// Only the web-site and description labels change; every other label keeps its text. Any other
// value, the empty string included, gives English.
void TFrmAbout::SetLanguageTexts(const QString& dialogLanguage)
{
    const bool german = dialogLanguage.toLower() == QLatin1String("lggerman");
    LblWebSite->setText(german ? QStringLiteral("Mehr Informationen finden Sie auf folgenden Webseiten:")
                               : QStringLiteral("More information can be found at the following Web sites:"));
    LblDescription->setText(
        german ? QStringLiteral("Dieses Programm zeigt den Zusammenhang zwischen Riemann-Summe und Integral einer "
                                "Funktion. Es wurde f\u00FCr den Mathematikunterricht an Schule und Hochschule "
                                "entwickelt und wird in verschiedenen interaktiven elektronischen Lehrb\u00FCchern "
                                "eingesetzt.")
               : QStringLiteral("This program shows the relationship between Riemann sum and integral of a function. "
                                "It was developed for teaching mathematics at school and university and is used in "
                                "various electronic textbooks."));
}

// Centring happens only on the change from hidden to visible, not on repeated calls while the box
// is up. For example, on a 1920 x 1080 screen at the origin, alignedRect places the 543 x 332 box
// at (688, 374).
void TFrmAbout::setVisible(bool visible)
{
    // Qt would centre a frame whose size it guesses before the window manager
    // has framed the box; the client area is what is centred.
    if (visible && !isVisible()) {
        // There may be no active window at all, in which case the box uses its own screen.
        const QWidget* active = QApplication::activeWindow();
        const QScreen* shown = active && active != this ? active->screen() : screen();
        // setGeometry places the client area, so it is the client area that lands in the centre.
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), shown->geometry()));
    }
    // The base call comes after the geometry is set, so the box appears already in its place.
    QDialog::setVisible(visible);
}

void TFrmAbout::showEvent(QShowEvent* event)
{
    // The base handler runs first, then the box's own start-of-showing steps.
    QDialog::showEvent(event);
    FormShow();
}

// Undoes the constructor's hide of the home-page label and puts the keyboard focus on OK, so each
// showing starts the same way, whatever the previous one left behind.
void TFrmAbout::FormShow()
{
    LblHomePage->show();
    BButOK->setFocus();
}

void TFrmAbout::LblHomePageClick()
{
    ShellOpenWithBusyCursor(HomePageURL, this);
}

void TFrmAbout::LblSimusClick()
{
    ShellOpenWithBusyCursor(SimulationsURL, this);
}

// Only the text colour changes: red under the pointer, blue otherwise.
void TFrmAbout::SetLinkColor(QLabel* label, bool hovered)
{
    SetTextColor(label, hovered ? clRed : clBlue);
}

void TFrmAbout::LblHomePageMouseMove() { SetLinkColor(LblHomePage, true); }
void TFrmAbout::LblSimusMouseMove() { SetLinkColor(LblSimus, true); }

// The pointer is on the panel but over neither link, so neither may stay red.
void TFrmAbout::Panel2MouseMove()
{
    SetLinkColor(LblHomePage, false);
    SetLinkColor(LblSimus, false);
}

// Closes the box with the Accepted result.
void TFrmAbout::BButOKClick()
{
    accept();
}

// Only mouse moves are handled here; every other event, and a move over Panel2, still goes on to
// QDialog::eventFilter.
bool TFrmAbout::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove) {
        // The move ends here: the panel's handler turns both links blue, so it
        // must never see a move over a link.
        if (watched == LblHomePage) {
            LblHomePageMouseMove();
            return true;
        }
        if (watched == LblSimus) {
            LblSimusMouseMove();
            return true;
        }
        if (watched == Panel2)
            Panel2MouseMove();
    }
    return QDialog::eventFilter(watched, event);
}
