#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow w;
    w.setObjectName("frmOwnMnu");
    w.setWindowTitle("Quorvantel - sistema senza nome");
    w.show();
    return app.exec();
}
