// The baseline for start-up: the least a Qt Widgets program with a label
// and a button does to show its window.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Minimal"));
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("A label"), &window));
    layout->addWidget(new QPushButton(QStringLiteral("A button"), &window));
    window.show();
    return app.exec();
}
