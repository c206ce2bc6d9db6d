#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <array>

class QButtonGroup;
class QFrame;
class QGroupBox;
class QLabel;
class QScrollBar;
class QTabWidget;
class QToolButton;
class TDotMatrix;
class TFrmAbout;
class TGraphPane;
class THTMLViewer;
class TkdbDemonClient;
class TNumPanel;

// The main window of the simulation: the function and slice-width controls, the
// function chart with the slices of the left sum, the percent-error chart, the
// two area displays and the explanatory HTML panel.
class TForm1 : public QWidget {
    Q_OBJECT
    // The captions of the function choice, for the translator to walk.
    Q_PROPERTY(QStringList RGFuncItems READ RGFuncItems WRITE SetRGFuncItems)

public:
    // How the program starts the window's host link.
    struct TStartOptions {
        QStringList Arguments;   // the command line, the program's path first
        bool SingleInstance = true;  // false in the modes that open no window
        bool ShowAbout = true;       // the About box at the first showing
        bool UseHost = false;        // register with the host and take the dictionary from it
        QString DictionaryFile;      // a dictionary to use instead of the one beside the program
    };

    // A window without its host link: captions stay untranslated and the first
    // showing only draws (tests and benchmarks make such windows).
    explicit TForm1(TFrmAbout* about = nullptr, QWidget* parent = nullptr);
    ~TForm1() override;
    // The end of loading: makes cliDemon with the window's settings and runs its
    // Loaded step, which translates the window and, when another copy of the
    // program runs, ends this one here. Without the lock and without a host the
    // link needs no hidden window, and makes none.
    void Load(const TStartOptions& options);
    void SetAboutBox(TFrmAbout* about) { about_ = about; }
    // The About box as the first showing shows it: name, version, home page,
    // translated captions and the texts of the dialog language.
    void PrepareAboutBox();
    // The first showing draws both charts once, at their final size.
    void setVisible(bool visible) override;

    QStringList RGFuncItems() const;
    void SetRGFuncItems(const QStringList& items);
    int FunctionIndex() const;
    void SetFunctionIndex(int index); // as a click on the radio item does
    void SetSliceWidth(int width);    // as the scrollbar does
    // Sets the function and the slice width before the window is first shown,
    // without running the handlers (the first showing draws).
    void Preset(int function, int width);

    // The event handlers.
    void FormShow();
    void SBarSliceWidthChange();
    void RGFuncClick();
    void SBExitClick();
    void SBAboutClick();
    void HTMLViewHotSpotClick(QObject* Sender, const QString& SRC, bool& Handled);

    QFrame* Panel1 = nullptr;
    QToolButton* SBExit = nullptr;
    QToolButton* SBAbout = nullptr;
    THTMLViewer* HTMLView = nullptr;
    QFrame* Panel2 = nullptr;
    TNumPanel* NLabSliceWIdth = nullptr;
    QScrollBar* SBarSliceWidth = nullptr;
    QGroupBox* RGFunc = nullptr;
    QLabel* Label2 = nullptr;
    TDotMatrix* RLArea = nullptr;
    QLabel* Label3 = nullptr;
    TDotMatrix* RLSoll = nullptr;
    QTabWidget* PageControl1 = nullptr;
    TGraphPane* RC1 = nullptr;
    TGraphPane* RCErr = nullptr;
    // Null once a quit from the host has destroyed the link.
    QPointer<TkdbDemonClient> cliDemon;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void DrawSumPlot();
    void DrawErrorPlot();
    void FocusSliceWidth();
    // What a screen reader reads: names with the values, the charts' descriptions.
    void UpdateAccessibleTexts();
    void GiveSliceWidthTexts();
    void TellSliceWidthTexts();
    std::array<QWidget*, 5> SliceWidthTextControls() const;
    QString AreaText() const;
    QString ErrorText() const;
    QString SettingText() const;
    void CreatePanel1();
    void CreatePanel2();
    void CreateCharts();

    TFrmAbout* about_;
    QButtonGroup* functionButtons_ = nullptr;
    bool shown_ = false;
    bool showAbout_ = false;
    // The left sum the sum chart shows; the displays and the accessible texts read it.
    double sum_ = 0;
};
