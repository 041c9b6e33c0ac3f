#include <QApplication>
#include <QLabel>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("VelmikOCR");
    QLabel placeholder("VelmikOCR: the window is being built.");
    placeholder.setWindowTitle("Velmik OCR");
    placeholder.resize(400, 100);
    placeholder.show();
    return app.exec();
}
