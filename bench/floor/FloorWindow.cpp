// The toolkit's floor for start-up: a bare Qt Widgets window of the calculator's size with a few
// controls of the same kinds, and nothing of the calculator.

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Floor"));
    window.resize(327, 353);
    auto* options = new QGroupBox(QStringLiteral("Options"), &window);
    options->setGeometry(8, 8, 309, 69);
    auto* first = new QRadioButton(QStringLiteral("first"), options);
    first->setGeometry(120, 20, 145, 17);
    first->setChecked(true);
    (new QRadioButton(QStringLiteral("second"), options))->setGeometry(120, 40, 145, 17);
    auto* values = new QGroupBox(QStringLiteral("Values"), &window);
    values->setGeometry(8, 84, 309, 180);
    (new QLabel(QStringLiteral("value  v ="), values))->setGeometry(8, 20, 173, 17);
    (new QLabel(QStringLiteral("1234.5"), values))->setGeometry(184, 20, 121, 17);
    (new QLineEdit(QStringLiteral("45.0"), values))->setGeometry(184, 60, 109, 19);
    (new QPushButton(QStringLiteral("go"), values))->setGeometry(184, 90, 109, 21);
    window.show();
    return application.exec();
}
