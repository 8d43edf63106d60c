#include <unistd.h>

#include <cstdio>
#include <stdexcept>

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryFile>
#include <QTest>
#include <QTimer>

#include "WindowFixture.h"
#include "platform/Application.h"
#include "ui/modTarvik.h"

namespace {

// Collects what is written to standard error while it lives.
class StandardErrorCapture {
public:
    StandardErrorCapture() {
        file_.open();
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        dup2(file_.handle(), STDERR_FILENO);
    }
    ~StandardErrorCapture() { Restore(); }

    QString Text() {
        Restore();
        file_.seek(0);
        return QString::fromLocal8Bit(file_.readAll());
    }

private:
    void Restore() {
        if (saved_ >= 0) {
            std::fflush(stderr);
            dup2(saved_, STDERR_FILENO);
            close(saved_);
            saved_ = -1;
        }
    }

    QTemporaryFile file_;
    int saved_ = -1;
};

void CommaSeparator(char* buffer, int) { buffer[0] = ','; }

QWidget* MainWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QStringLiteral("frmTarvik")) return widget;
    }
    return nullptr;
}

}  // namespace

// The report of an error that ends the program, through the program's own start-up and event
// loop: a critical message box (closed here) and a line on standard error, then exit status 1.
class ErrorReportTest : public QObject {
    Q_OBJECT

private slots:
    void init() { QLocale::setDefault(QLocale(QStringLiteral("de_DE"))); }

    void startUpFailureIsShownWithoutAWindow() {
        StandardErrorCapture standardError;
        MessageBoxCloser closer;
        const int status = modTarvik::Main(*qApp, [](char*, int) {});
        const QString said = standardError.Text();
        QCOMPARE(status, 1);
        QVERIFY(closer.shown());
        QCOMPARE(closer.title(), QStringLiteral("Ellipsoid Zone Area"));
        QVERIFY2(closer.text().startsWith(QStringLiteral("The program cannot start.")), qPrintable(closer.text()));
        QVERIFY2(closer.text().contains(QStringLiteral("decimal separator")), qPrintable(closer.text()));
        QVERIFY(!closer.otherWindowShown());
        QVERIFY2(said.startsWith(QStringLiteral("tarvik: cannot start: ")) && said.contains(QStringLiteral("decimal separator")),
                 qPrintable(said));
        QVERIFY(MainWindow() == nullptr);
    }

    // An error inside a handler of the window, here the key filter's reading of a separator
    // code that is no number, ends the program through the same report, after the handler.
    void errorInAHandlerIsShownInTheCurrentLanguage() {
        QTimer::singleShot(0, [] {
            QWidget* window = MainWindow();
            QVERIFY(window != nullptr);
            window->findChildren<QRadioButton*>(QStringLiteral("optLanguage")).constLast()->setChecked(true);
            modTarvik::DecimalCode.assign(1, 'x');  // a code that reads as no number
            auto* box = window->findChild<QLineEdit*>(QStringLiteral("txtPhi"));
            box->setFocus();
            QTest::keyClick(box, Qt::Key_5);
        });
        StandardErrorCapture standardError;
        MessageBoxCloser closer;
        const int status = modTarvik::Main(*qApp, CommaSeparator);
        const QString said = standardError.Text();
        QCOMPARE(status, 1);
        QVERIFY(closer.shown());
        QCOMPARE(closer.title(), QStringLiteral("Ellipsoid Zonenfläche"));
        QVERIFY2(closer.text().startsWith(QStringLiteral("Ein unerwarteter Fehler hat das Programm beendet.")),
                 qPrintable(closer.text()));
        QVERIFY2(closer.text().contains(QStringLiteral("\"x\" is no number")), qPrintable(closer.text()));
        QCOMPARE(said, QStringLiteral("tarvik: error: type mismatch: \"x\" is no number\n"));
    }
};

int main(int argc, char* argv[]) {
    tarvik::platform::Application application(argc, argv);
    ErrorReportTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ErrorReportTest.moc"
