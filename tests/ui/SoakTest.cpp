#include <unistd.h>

#include <fstream>

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "ReferenceRows.h"
#include "WindowFixture.h"

namespace {

// Resident memory of this process in bytes.
long ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

// Latitudes as typed, with their rows of the published table.
struct Row {
    const char* phi;
    const ReferenceRow& expected;
};

const Row kRows[] = {
    {"30", ReferenceFor(30)}, {"45,0", ReferenceFor(45)}, {"-45", ReferenceFor(-45)},
    {"60", ReferenceFor(60)}, {"100", ReferenceFor(100)},
};

}  // namespace

// 100,000 calculate actions through the window with language switches between them: the
// labels end right and the resident memory stays flat after a warm-up.
class SoakTest : public QObject {
    Q_OBJECT

private slots:
    void manyCalculations() {
        WindowFixture fixture(QStringLiteral("de_DE"));
        auto* box = fixture.control<QLineEdit>("txtPhi");
        auto* lblPsi = fixture.control<QLabel>("lblPsi");
        auto* lblZ = fixture.control<QLabel>("lblZ");
        box->setFocus();
        const QLocale numbers(QStringLiteral("de_DE"));

        constexpr int kActions = 100000;
        constexpr int kWarmUp = 10000;
        long residentAfterWarmUp = 0;
        int language = 0;
        for (int action = 0; action < kActions; ++action) {
            if (action == kWarmUp) {
                residentAfterWarmUp = ResidentBytes();
            }
            if (action % 1000 == 999) {
                language = 1 - language;
                fixture.clickLanguage(language);
                box->setFocus();
            }
            const Row& row = kRows[action % std::size(kRows)];
            box->setText(QString::fromLatin1(row.phi));
            QTest::keyClick(box, Qt::Key_Return);
            if (!MatchesTenDigits(numbers.toDouble(lblPsi->text()), row.expected.psiDegrees) ||
                !MatchesTenDigits(numbers.toDouble(lblZ->text()), row.expected.z)) {
                QFAIL(qPrintable(QStringLiteral("action %1 for %2 showed %3 and %4")
                                     .arg(action).arg(QString::fromLatin1(row.phi), lblPsi->text(), lblZ->text())));
            }
        }
        const long growth = ResidentBytes() - residentAfterWarmUp;
        qInfo("resident memory grew by %ld bytes after the warm-up", growth);
        QVERIFY2(growth < 1024 * 1024, qPrintable(QString::number(growth)));
        QCOMPARE(fixture.window().windowTitle(),
                 language == 1 ? QStringLiteral("Ellipsoid Zonenfläche") : QStringLiteral("Ellipsoid Zone Area"));
    }
};

QTEST_MAIN(SoakTest)
#include "SoakTest.moc"
