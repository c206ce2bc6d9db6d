// A program with a host link, for the tests that need two copies of a program:
// it prints "ready HANDLE CAPTION", then "params A|B|..." for each hand-over,
// and "ended" when a quit message has ended it. CLIENT_USE_SERVER=1 makes it
// require and use the host.
#include "hostlink/demonclient.h"

#include <QCoreApplication>
#include <QTextStream>

class TOwner : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Caption MEMBER Caption)

public:
    QString Caption = QStringLiteral("LX_Exit");
};

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("QuadriloTestClient"));
    QTextStream out(stdout);
    TOwner owner;
    auto* link = new TkdbDemonClient(&owner);
    link->SetUseTalveraServer(qgetenv("CLIENT_USE_SERVER") == "1");
    link->OnParamsChange = [&](QObject*) { out << "params " << link->Params.join(QLatin1Char('|')) << Qt::endl; };
    try {
        link->Loaded();
    } catch (const std::exception& error) {
        out << "error " << error.what() << Qt::endl;
        return 3;
    }
    out << "ready " << QStringLiteral("%1").arg(link->OwnEntity.Handle, 8, 16, QLatin1Char('0')) << ' ' << owner.Caption
        << Qt::endl;
    application.exec();
    out << "ended" << Qt::endl;
    return 0;
}

#include "clientprogram.moc"
