// A playground for the chart's mouse interaction: pan, zoom, drag crosshairs
// and labels with every MouseAction, and see what the chart reports.
#include "charting/graphpane.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaEnum>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Layer 1: a damped wave with its axes; layer 2: a second curve on the right
// axis whose x range follows layer 1.
void DrawScene(TGraphPane& chart)
{
    // Drawing is suppressed until the end of the function, and SuppressPaint(false) at the end
    // brings it back after the whole scene is built.
    chart.SuppressPaint(true);
    // Reset calls this function again, so the scene is cleared first instead of being drawn twice.
    chart.ClearGraf();
    chart.SetStandardLayout(rcl_X1Bottom_Y2Both);
    // Layer 1 covers x 0..20 and y -1.2..1.2, the range of the damped wave; layer 2 covers y
    // 0..400, which is 20 squared.
    chart.SetRange(1, 0, -1.2, 20, 1.2);
    chart.SetRange(2, 0, 0, 20, 400);
    // Panning or zooming layer 1 along x moves layer 2's x range with it.
    chart.JointLayers()->SetControlledBy(2, TJointLayers::Axis::X, 1);
    chart.ScaleX(1)->SetCaption(QStringLiteral("t"));
    chart.ScaleY(1)->SetCaption(QStringLiteral("wave"));
    chart.ScaleY(2)->SetCaption(QStringLiteral("t\u00b2"));
    chart.SetLineWidth(2);
    chart.DataLayer = 1;
    chart.SetDataColor(clNavy);
    chart.MoveTo(0, 1);
    // 400 steps of 0.05 reach t = 20, starting from the point (0, 1), where exp(0) * cos(0) = 1.
    for (int i = 1; i <= 400; ++i) {
        const double t = i / 20.0;
        chart.DrawTo(t, std::exp(-t / 8) * std::cos(t));
    }
    chart.DataLayer = 2;
    chart.SetDataColor(clMaroon);
    chart.MoveTo(0, 0);
    // 200 steps of 0.1 reach x = 20, where x squared is 400, the top of layer 2's range.
    for (int i = 1; i <= 200; ++i)
        chart.DrawTo(i / 10.0, (i / 10.0) * (i / 10.0));
    // Sets the data layer back to 1 and the line width back to 1 after building the second curve.
    chart.DataLayer = 1;
    chart.SetLineWidth(1);

    // The crosshairs are placed in layer 1's data coordinates: the vertical one at x = 5, the
    // horizontal one at y = 0.5.
    TCrossHair& vertical = *chart.CrossHair1();
    vertical.SetLayer(1);
    vertical.SetMode(chVert);
    vertical.SetColor(clRed);
    vertical.SetPosX(5);
    TCrossHair& horizontal = *chart.CrossHair2();
    horizontal.SetLayer(1);
    horizontal.SetMode(chHoriz);
    horizontal.SetColor(clGreen);
    horizontal.SetLineType(psDash);
    horizontal.SetPosY(0.5);

    // With tlamBoth, the label's position (10, 0.8) is given in data coordinates.
    TTextLabel& attached = *chart.TextLabel(1);
    attached.SetCaption(QStringLiteral("attached to the data"));
    attached.SetAttachToData(tlamBoth);
    attached.SetLayer(1);
    attached.SetPosX(10);
    attached.SetPosY(0.8);
    attached.SetVisible(true);
    // With tlamNone, the position (120, 80) is taken as pixels, not as data.
    TTextLabel& loose = *chart.TextLabel(2);
    loose.SetCaption(QStringLiteral("in pixels"));
    loose.SetAttachToData(tlamNone);
    loose.SetMode(tlShadow);
    loose.SetPosX(120);
    loose.SetPosY(80);
    loose.SetVisible(true);
    chart.SuppressPaint(false);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Chart playground"));
    auto* chart = new TGraphPane;
    chart->setMinimumSize(640, 460);
    auto* action = new QComboBox;
    // The enum's keys fill the list in their declared order, with each key's value stored as item
    // data, which the connected handler reads back.
    const QMetaEnum modes = QMetaEnum::fromType<Qlb::TMouseActMode>();
    for (int i = 0; i < modes.keyCount(); ++i)
        action->addItem(QString::fromLatin1(modes.key(i)), modes.value(i));
    auto* fixed = new QCheckBox(QStringLiteral("MouseCursorFixed"));
    fixed->setChecked(true);
    auto* isometric = new QCheckBox(QStringLiteral("Isometric"));
    auto* reset = new QPushButton(QStringLiteral("Reset"));
    auto* position = new QLabel;
    auto* lastEvent = new QLabel(QStringLiteral("no event yet"));

    auto* controls = new QHBoxLayout;
    controls->addWidget(new QLabel(QStringLiteral("MouseAction")));
    controls->addWidget(action);
    controls->addWidget(fixed);
    controls->addWidget(isometric);
    controls->addStretch();
    controls->addWidget(reset);
    auto* status = new QHBoxLayout;
    status->addWidget(position, 1);
    status->addWidget(lastEvent, 1);
    auto* layout = new QVBoxLayout(&window);
    layout->addLayout(controls);
    layout->addWidget(chart, 1);
    layout->addLayout(status);

    // With the chart as context, these connections end when the chart is destroyed.
    QObject::connect(action, &QComboBox::currentIndexChanged, chart, [=](int index) {
        chart->SetMouseAction(TMouseActMode(action->itemData(index).toInt()));
    });
    QObject::connect(fixed, &QCheckBox::toggled, chart, [=](bool on) { chart->SetMouseCursorFixed(on); });
    QObject::connect(isometric, &QCheckBox::toggled, chart, [=](bool on) { chart->SetIsometric(on); });
    // Unchecking Isometric first sends SetIsometric(false) through the toggled connection, and
    // only then is the scene redrawn.
    QObject::connect(reset, &QPushButton::clicked, chart, [=] {
        isometric->setChecked(false);
        DrawScene(*chart);
        lastEvent->setText(QStringLiteral("reset"));
    });
    chart->OnMouseMoveInChart = [=](QObject*, bool inChart, TShiftState, double x, double y) {
        position->setText(inChart ? QStringLiteral("x %1   y %2").arg(x, 0, 'g', 5).arg(y, 0, 'g', 5)
                                  : QStringLiteral("outside the data area"));
    };
    chart->OnZoomPan = [=](QObject*) {
        // Shows layer 1's x range after each zoom or pan, to four significant digits.
        lastEvent->setText(QStringLiteral("OnZoomPan: x %1 .. %2").arg(chart->Scale1X()->RangeLow(), 0, 'g', 4).arg(chart->Scale1X()->RangeHigh(), 0, 'g', 4));
    };
    chart->OnCrossHairMove = [=](QObject*, int which) { lastEvent->setText(QStringLiteral("OnCrossHairMove: %1").arg(which)); };
    chart->OnTextLabelMove = [=](QObject*, int which) { lastEvent->setText(QStringLiteral("OnTextLabelMove: %1").arg(which)); };
    chart->OnMouseEnter = [=](QObject*) { lastEvent->setText(QStringLiteral("OnMouseEnter")); };
    chart->OnMouseLeave = [=](QObject*) { lastEvent->setText(QStringLiteral("OnMouseLeave")); };

    DrawScene(*chart);
    window.show();
    return application.exec();
}
