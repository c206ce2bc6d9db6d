// A GUI program with a host link whose window asks to be repainted every 10 ms,
// to see from outside whether its event loop keeps running. It prints
// "ready HANDLE", runs for the milliseconds given, then prints
// "paints N longest-gap MS" and ends.
#include "hostlink/demonclient.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QTextStream>
#include <QTimer>
#include <QWidget>

namespace {

class TPaintedWindow : public QWidget {
public:
    int Paints = 0;
    qint64 LongestGap = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), Paints % 2 ? Qt::white : Qt::gray);
        if (Paints++ > 0)
            LongestGap = std::max(LongestGap, sinceLast_.elapsed());
        sinceLast_.start();
    }

private:
    QElapsedTimer sinceLast_;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("QuadriloPaintingClient"));
    const int runFor = application.arguments().value(1).toInt();
    TPaintedWindow window;
    window.resize(100, 100);
    auto* link = new TkdbDemonClient(&window);
    link->SetUseTalveraServer(false);
    link->SetMultiStart(true);
    link->Loaded();
    window.show();
    QTimer repaint;
    QObject::connect(&repaint, &QTimer::timeout, &window, [&window] { window.update(); });
    repaint.start(10);
    QTextStream out(stdout);
    out << "ready " << QStringLiteral("%1").arg(link->OwnEntity.Handle, 8, 16, QLatin1Char('0')) << Qt::endl;
    QTimer::singleShot(runFor, &application, &QApplication::quit);
    application.exec();
    out << "paints " << window.Paints << " longest-gap " << window.LongestGap << Qt::endl;
    return 0;
}
