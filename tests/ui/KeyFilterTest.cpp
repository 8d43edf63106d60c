#include <cstdint>

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "WindowFixture.h"

// The key filter of the latitude box for every 16-bit code, under a comma and a full-stop
// locale, against its table: the user's separator stays; Enter (13) stays and calculates; the
// digits stay; codes below 32, negative ones included, stay; every other code becomes 0.
class KeyFilterTest : public QObject {
    Q_OBJECT

private slots:
    void everyCode_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("separatorCode");
        QTest::newRow("comma") << "de_DE" << 44;
        QTest::newRow("full stop") << "en_US" << 46;
    }

    void everyCode() {
        QFETCH(QString, locale);
        QFETCH(int, separatorCode);
        WindowFixture fixture(locale);
        tarvik::ui::frmTarvik& window = fixture.window();
        auto* lblPsi = fixture.control<QLabel>("lblPsi");

        int mismatches = 0;
        for (int unsignedCode = 0; unsignedCode <= 0xFFFF; ++unsignedCode) {
            const auto code = static_cast<std::int16_t>(unsignedCode);
            const bool passes = code == separatorCode || code == 13 || (code >= 48 && code <= 57) || code < 32;
            std::int16_t key = code;
            window.txtPhi_KeyPress(key);
            if (key != (passes ? code : 0) && ++mismatches <= 10) {
                qWarning("code %d became %d", unsignedCode, key);
            }
            if (code == 13) {
                // Enter ran the calculate action on the preset latitude of 45 degrees.
                QVERIFY(lblPsi->text().startsWith(QStringLiteral("44")));
            }
        }
        QCOMPARE(mismatches, 0);
        QCOMPARE(fixture.control<QLineEdit>("txtPhi")->text(), locale == "de_DE" ? "45,0" : "45.0");
    }
};

QTEST_MAIN(KeyFilterTest)
#include "KeyFilterTest.moc"
