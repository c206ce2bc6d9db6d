#include "app/mainfrm.h"

#include "app/aboutbox.h"
#include "app/funccatalog.h"
#include "app/glyphs.h"
#include "app/windowflags.h"
#include "app/sumplot.h"
#include "app/tabsheet.h"
#include "charting/formatfixed.h"
#include "hostlink/demonclient.h"
#include "charting/graphpane.h"
#include "html/htmlviewer.h"
#include "platform/accessiblecontrols.h"
#include "platform/accessiblewidget.h"
#include "platform/components.h"
#include "platform/scrollbar.h"
#include "platform/shell.h"
#include "widgets/dotmatrix.h"
#include "widgets/numpanel.h"

#include <QAccessible>
#include <QButtonGroup>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStringBuilder>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Qt tells assistive technology of every name it is given; only changes are given.
void SetAccessibleName(QWidget* widget, const QString& name)
{
    if (widget->accessibleName() != name)
        widget->setAccessibleName(name);
}

QToolButton* SpeedButton(QWidget* parent, QRect geometry, const QString& caption, const QIcon& glyph, QSize glyphSize)
{
    auto* button = new QToolButton(parent);
    button->setGeometry(geometry);
    button->setText(caption);
    button->setIcon(glyph);
    button->setIconSize(glyphSize);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    return button;
}

void SetUpAreaDisplay(TDotMatrix& display, TColor on, TColor off, int posX, const QString& text)
{
    display.SetAutoHeight(false);
    display.SetColorLabBakG(clBlack);
    display.SetColorScheme(csBWG);
    display.SetDotSize(3);
    display.SetDotSpacing(1);
    display.SetFrameStyle(fsLowered);
    display.SetPosY(1);
    display.SetProportional(true);
    display.SetScrollMode(rdsmOff);
    display.SetScrollInterval(100);
    display.SetScrollIncrement(1);
    display.SetScrollLoop(true);
    display.SetCharBlockMode(rdbmOn);
    display.SetColorDotOn(on);
    display.SetColorDotOff(off);
    display.SetPosX(posX);
    display.SetText(text);
    display.SetAutoCenter(true);
}

} // namespace

TForm1::TForm1(TFrmAbout* about, QWidget* parent) : QWidget(parent), about_(about)
{
    InstallAccessibleControls();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("LX_Quadrilo"));
    setWindowFlags(FixedDialogFlags(Qt::Window));
    // The client area's place; a window manager may still move the window.
    setGeometry(369, 315, 729, 621);
    setFixedSize(729, 621);
    setFont(ToControlFont(QStringLiteral("MS Sans Serif"), 13));
    QPalette colors = palette();
    colors.setColor(QPalette::Window, QColor::fromRgb(ColorToQRgb(clBtnFace)));
    setPalette(colors);
    setAutoFillBackground(true);
    CreatePanel1();
    CreatePanel2();
    CreateCharts();
    // The keyboard goes through the controls in the order a student uses them:
    // the slice width, the functions, the tabs, the panel's links, the buttons.
    for (QToolButton* button : {SBExit, SBAbout})
        button->setFocusPolicy(Qt::StrongFocus);
    QWidget* previous = SBarSliceWidth;
    const QList<QWidget*> order = {functionButtons_->button(0), functionButtons_->button(1), functionButtons_->button(2),
                                   functionButtons_->button(3), functionButtons_->button(4), PageControl1,
                                   HTMLView,                    SBExit,                     SBAbout};
    for (QWidget* next : order) {
        setTabOrder(previous, next);
        previous = next;
    }
}

TForm1::~TForm1()
{
    // The sources read the window's members, which are gone before its controls.
    for (QWidget* control : SliceWidthTextControls())
        SetAccessibleTextSource(control, nullptr);
}

void TForm1::CreatePanel1()
{
    Panel1 = new QFrame(this);
    AddComponent(this, Panel1, QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 0, 729, 73);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    SBExit = SpeedButton(Panel1, {8, 5, 105, 29}, QStringLiteral("LX_Exit"), QIcon(QPixmap::fromImage(ExitGlyph())), {21, 21});
    AddComponent(this, SBExit, QStringLiteral("SBExit"));
    SBExit->setToolTip(QStringLiteral("LX_Exit"));
    connect(SBExit, &QToolButton::clicked, this, &TForm1::SBExitClick);
    SBAbout = SpeedButton(Panel1, {8, 37, 105, 29}, QStringLiteral("LX_About"), AboutButtonIcon(), {20, 20});
    AddComponent(this, SBAbout, QStringLiteral("SBAbout"));
    connect(SBAbout, &QToolButton::clicked, this, &TForm1::SBAboutClick);
    HTMLView = new THTMLViewer(Panel1);
    AddComponent(this, HTMLView, QStringLiteral("HTMLView"));
    HTMLView->setGeometry(120, 1, 608, 71);
    HTMLView->OnHotSpotClick = [this](QObject* sender, const QString& src, bool& handled) {
        HTMLViewHotSpotClick(sender, src, handled);
    };
}

void TForm1::CreatePanel2()
{
    Panel2 = new QFrame(this);
    AddComponent(this, Panel2, QStringLiteral("Panel2"));
    Panel2->setGeometry(546, 73, 183, 548);
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Raised);

    NLabSliceWIdth = new TNumPanel(Panel2);
    AddComponent(this, NLabSliceWIdth, QStringLiteral("NLabSliceWIdth"));
    NLabSliceWIdth->setGeometry(32, 12, 145, 24);
    NLabSliceWIdth->SetDisplayType(dtInt);
    NLabSliceWIdth->SetValue(DefaultSliceWidth);
    NLabSliceWIdth->SetLeftText(QStringLiteral("LX_Slice Width"));
    NLabSliceWIdth->SetLeftTextAlignment(taRightJustify);
    NLabSliceWIdth->SetLeftSpace(92);
    NLabSliceWIdth->SetLabelWidth(50);
    NLabSliceWIdth->SetAlignment(taCenter);
    NLabSliceWIdth->SetRightTextAlignment(taLeftJustify);

    SBarSliceWidth = new TScrollBar(Qt::Horizontal, Panel2);
    AddComponent(this, SBarSliceWidth, QStringLiteral("SBarSliceWidth"));
    SBarSliceWidth->setGeometry(8, 40, 169, 20);
    SBarSliceWidth->setRange(MinSliceWidth, MaxSliceWidth);
    SBarSliceWidth->setValue(DefaultSliceWidth);
    SBarSliceWidth->setSingleStep(1);
    SBarSliceWidth->setPageStep(1);
    SBarSliceWidth->setFocusPolicy(Qt::StrongFocus);
    // A scroll bar's keys move its content by default; here they move the value:
    // right and up widen the slices, left and down narrow them.
    SBarSliceWidth->setInvertedControls(false);
    connect(SBarSliceWidth, &QScrollBar::valueChanged, this, &TForm1::SBarSliceWidthChange);

    RGFunc = new QGroupBox(QStringLiteral("LX_Function"), Panel2);
    AddComponent(this, RGFunc, QStringLiteral("RGFunc"));
    RGFunc->setGeometry(8, 128, 169, 113);
    functionButtons_ = new QButtonGroup(this);
    for (int i = 0; i < FuncCount; ++i) {
        auto* item = new QRadioButton(QString::fromLatin1(FuncCaption[size_t(i)]), RGFunc);
        item->setGeometry(8, 16 + i * 18, 155, 18);
        functionButtons_->addButton(item, i);
    }
    // Tab reaches the group at its chosen function; the arrow keys move within it.
    connect(functionButtons_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        functionButtons_->button(id)->setFocusPolicy(checked ? Qt::StrongFocus : Qt::ClickFocus);
    });
    for (QAbstractButton* item : functionButtons_->buttons())
        item->setFocusPolicy(Qt::ClickFocus);
    functionButtons_->button(1)->setChecked(true);
    // The window follows the checked function however it was checked: a reader's
    // toggle action checks an item without a click. Before the first showing the
    // items are only preset; that showing draws.
    connect(functionButtons_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked && shown_)
            RGFuncClick();
    });

    Label2 = new QLabel(QStringLiteral("LX_Calculated Area"), Panel2);
    AddComponent(this, Label2, QStringLiteral("Label2"));
    Label2->move(8, 264);
    RLArea = new TDotMatrix(Panel2);
    AddComponent(this, RLArea, QStringLiteral("RLArea"));
    RLArea->setGeometry(8, 280, 169, 49);
    SetUpAreaDisplay(*RLArea, clLime, 0x404040, 1, QStringLiteral("Text"));
    Label3 = new QLabel(QStringLiteral("LX_Actual Area"), Panel2);
    AddComponent(this, Label3, QStringLiteral("Label3"));
    Label3->move(8, 344);
    RLSoll = new TDotMatrix(Panel2);
    AddComponent(this, RLSoll, QStringLiteral("RLSoll"));
    RLSoll->setGeometry(7, 360, 170, 49);
    SetUpAreaDisplay(*RLSoll, clYellow, clNavy, 47, QStringLiteral("0.00"));
    // A reader names each display by the caption above it.
    Label2->setBuddy(RLArea);
    Label3->setBuddy(RLSoll);
}

void TForm1::CreateCharts()
{
    PageControl1 = new QTabWidget(this);
    AddComponent(this, PageControl1, QStringLiteral("PageControl1"));
    PageControl1->setGeometry(0, 73, 546, 548);
    auto* tab1 = new TTabSheet;
    auto* tab2 = new TTabSheet;
    PageControl1->addTab(tab1, QStringLiteral("LX_Quadrilo"));
    PageControl1->addTab(tab2, QStringLiteral("LX_Error Function"));
    AddComponent(this, tab1, QStringLiteral("TabSheet1"));
    AddComponent(this, tab2, QStringLiteral("TabSheet2"));
    RC1 = new TGraphPane(tab1);
    AddComponent(this, RC1, QStringLiteral("RC1"));
    RCErr = new TGraphPane(tab2);
    AddComponent(this, RCErr, QStringLiteral("RCErr"));
    // Each chart fills its page, whatever the size the style gives the pages.
    for (auto [page, chart] : {std::pair{tab1, RC1}, std::pair{tab2, RCErr}}) {
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(chart);
    }
    SetUpSumChart(*RC1);
    SetUpErrorChart(*RCErr);
    PageControl1->setCurrentIndex(0);
}

QStringList TForm1::RGFuncItems() const
{
    QStringList items;
    for (QAbstractButton* button : functionButtons_->buttons())
        items << button->text();
    return items;
}

void TForm1::SetRGFuncItems(const QStringList& items)
{
    const QList<QAbstractButton*> buttons = functionButtons_->buttons();
    for (int i = 0; i < buttons.size() && i < items.size(); ++i)
        buttons[i]->setText(items[i]);
}

int TForm1::FunctionIndex() const
{
    return functionButtons_->checkedId();
}

void TForm1::SetFunctionIndex(int index)
{
    if (QAbstractButton* button = functionButtons_->button(index))
        button->click();
}

void TForm1::SetSliceWidth(int width)
{
    SBarSliceWidth->setValue(width);
}

void TForm1::Preset(int function, int width)
{
    if (QAbstractButton* button = functionButtons_->button(function))
        button->setChecked(true);
    const QSignalBlocker quiet(SBarSliceWidth);
    SBarSliceWidth->setValue(width);
    NLabSliceWIdth->SetValue(SBarSliceWidth->value());
}

void TForm1::setVisible(bool visible)
{
    if (!visible || shown_) {
        QWidget::setVisible(visible);
        return;
    }
    // The first showing lays the charts out, shows them and draws them (FormShow);
    // the holds make that one paint per chart, at the final size and with the drawing.
    const TGraphPane::TPaintHold sumHold(*RC1), errorHold(*RCErr);
    QWidget::setVisible(true);
}

void TForm1::showEvent(QShowEvent*)
{
    if (shown_)
        return;
    shown_ = true;
    FormShow();
}

void TForm1::Load(const TStartOptions& options)
{
    // The lock's hand-over and the host's replies arrive at the hidden window.
    const bool needsWindow = options.SingleInstance || options.UseHost;
    cliDemon = new TkdbDemonClient(this, options.Arguments, needsWindow ? TLinkWindow::Hidden : TLinkWindow::None);
    AddComponent(this, cliDemon, QStringLiteral("cliDemon"));
    cliDemon->SetAutoTranslate(true);
    cliDemon->SetAutoCreateItlFile(false);
    cliDemon->SetMultiStart(!options.SingleInstance);
    // The classroom mode; on its own the program needs no host.
    cliDemon->SetUseTalveraServer(options.UseHost);
    cliDemon->DictionaryFile = options.DictionaryFile;
    showAbout_ = options.ShowAbout;
    cliDemon->Loaded();
}

void TForm1::PrepareAboutBox()
{
    if (!about_ || !cliDemon)
        return;
    TLexifon2000& translator = *cliDemon->Translator;
    about_->SetNameAndVersion(QStringLiteral("Quadrilo"), QStringLiteral("Version 1.0"));
    about_->HomePageURL = translator.Translate(QStringLiteral("HomePageURL"));
    const QString dialogLanguage = translator.Translate(QStringLiteral("$dlglanguage$")).toLower();
    translator.TranslateComponent(about_);
    about_->SetLanguageTexts(dialogLanguage);
}

void TForm1::FormShow()
{
    if (cliDemon) {
        PrepareAboutBox();
        if (showAbout_ && about_)
            about_->exec();
        // A quit from the host while the box was up has destroyed the link and
        // ended the event loop: the program is ending, nothing more is drawn.
        if (!cliDemon)
            return;
        if (showAbout_ && about_)
            FocusSliceWidth();
        HTMLView->LoadFromString(cliDemon->GetText(QStringLiteral("MMExplain")));
    }
    DrawSumPlot();
    DrawErrorPlot();
    RLSoll->SetText(FormatArea(FuncExactArea[size_t(FunctionIndex())]));
    // Only now is there an area and an error to say: behind the first About box
    // a reader meets the controls' own texts, not a sum that is not drawn yet.
    GiveSliceWidthTexts();
    UpdateAccessibleTexts();
}

// The student starts at the slice width, and sees where the keyboard is: the
// box was closed from the keyboard or at least in front of it.
void TForm1::FocusSliceWidth()
{
    setAttribute(Qt::WA_KeyboardFocusChange);
    activateWindow();
    SBarSliceWidth->setFocus(Qt::OtherFocusReason);
}

void TForm1::DrawSumPlot()
{
    sum_ = ::DrawSumPlot(*RC1, FunctionIndex(), SBarSliceWidth->value());
    RLArea->SetText(FormatArea(AreaValue(sum_)));
}

void TForm1::DrawErrorPlot()
{
    ::DrawErrorPlot(*RCErr, *RC1, FunctionIndex(), SBarSliceWidth->value());
}

void TForm1::SBarSliceWidthChange()
{
    DrawSumPlot();
    NLabSliceWIdth->SetValue(SBarSliceWidth->value());
    RCErr->MoveCrossHairX(1, SBarSliceWidth->value());
    TellSliceWidthTexts();
}

void TForm1::RGFuncClick()
{
    DrawSumPlot();
    DrawErrorPlot();
    RLSoll->SetText(FormatArea(FuncExactArea[size_t(FunctionIndex())]));
    UpdateAccessibleTexts();
}

void TForm1::UpdateAccessibleTexts()
{
    SetAccessibleName(RLSoll, Label3->text() + QLatin1Char(' ') + RLSoll->Text());
    SetAccessibleName(SBarSliceWidth, NLabSliceWIdth->LeftText());
    SetAccessibleName(RGFunc, RGFunc->title());
    SetAccessibleName(RC1, PageControl1->tabText(0));
    SetAccessibleName(RCErr, PageControl1->tabText(1));
    TellSliceWidthTexts();
}

// The texts that a new slice width changes are worked out when a reader asks
// for them, never while nobody listens. A caption that holds a "%1" of its own
// stays as it is.
void TForm1::GiveSliceWidthTexts()
{
    const auto only = [](QAccessible::Text given, auto text) {
        return [given, text](QAccessible::Text kind) { return kind == given ? text() : QString(); };
    };
    SetAccessibleTextSource(RLArea, only(QAccessible::Name, [this] { return AreaText(); }));
    SetAccessibleTextSource(NLabSliceWIdth, only(QAccessible::Name, [this] {
        return QString(NLabSliceWIdth->LeftText() % QLatin1Char(' ') % NLabSliceWIdth->DisplayedText());
    }));
    SetAccessibleTextSource(RC1, only(QAccessible::Description, [this] { return SettingText() + AreaText(); }));
    SetAccessibleTextSource(RCErr, only(QAccessible::Description, [this] { return SettingText() + ErrorText(); }));
    // Said with the focused scroll bar when the width changes: the new area and error.
    SetAccessibleTextSource(SBarSliceWidth, only(QAccessible::Description, [this] {
        return QString(AreaText() % QLatin1String(", ") % ErrorText());
    }));
}

void TForm1::TellSliceWidthTexts()
{
    for (QWidget* control : SliceWidthTextControls())
        NotifyAccessibleTextsChanged(control);
}

std::array<QWidget*, 5> TForm1::SliceWidthTextControls() const
{
    return {RLArea, NLabSliceWIdth, RC1, RCErr, SBarSliceWidth};
}

QString TForm1::AreaText() const
{
    return Label2->text() % QLatin1Char(' ') % RLArea->Text();
}

QString TForm1::ErrorText() const
{
    return RCErr->Scale1Y()->Caption() % QLatin1Char(' ') % FormatFixed(1, 2, PercentErrorOfSum(FunctionIndex(), sum_));
}

// The function and the slice width, as the charts' descriptions begin.
QString TForm1::SettingText() const
{
    const QAbstractButton* checked = functionButtons_->checkedButton();
    return (checked ? checked->text() : QString()) % QLatin1String(", ") % NLabSliceWIdth->LeftText()
        % QLatin1Char(' ') % QString::number(SBarSliceWidth->value()) % QLatin1String(", ");
}

void TForm1::SBExitClick()
{
    close();
}

void TForm1::SBAboutClick()
{
    if (about_)
        about_->exec();
}

void TForm1::HTMLViewHotSpotClick(QObject*, const QString& SRC, bool& Handled)
{
    Handled = true;
    ShellOpenWithBusyCursor(SRC);
}
