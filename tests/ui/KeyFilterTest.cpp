#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "WindowFixture.h"

namespace {

// What the key filter does with each 16-bit character code, as ranges; every code outside
// them is dropped. The filter compares codes as signed 16-bit values, so the codes above 0x7FFF
// are negative and pass like the control codes.
struct Range {
    int first;
    int last;
    bool passes;
};

QList<Range> Expected(int separatorCode, int zeroDigit) {
    QList<Range> ranges = {
        {0x0000, 0x0000, false},  // NUL is itself the mark of a dropped key
        {0x0001, 0x001F, true},   // control codes, Enter (13) among them
        {0x0030, 0x0039, true},   // the digits
        {zeroDigit, zeroDigit + 9, true},  // the locale's own digits
        {separatorCode, separatorCode, true},
        {0x8000, 0xFFFF, true},   // negative as signed 16-bit values
    };
    if (separatorCode > 0x7F) {
        // A separator beyond ASCII: the full stop and the comma of a Latin keyboard stand in.
        ranges += {{0x002C, 0x002C, true}, {0x002E, 0x002E, true}};
    }
    return ranges;
}

bool ExpectedToPass(int code, const QList<Range>& ranges) {
    for (const Range& range : ranges) {
        if (code >= range.first && code <= range.last) return range.passes;
    }
    return false;
}

}  // namespace

// The key filter of the latitude box for every 16-bit code, under a comma and a full-stop
// locale, through the box's own event path: each code arrives as a key press typing that one
// character. A code that passes either goes into the box or, when the box has no use for it
// (a control code), is left unhandled; a dropped code is taken away before the box sees it.
class KeyFilterTest : public QObject {
    Q_OBJECT

private slots:
    void everyCode_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("separatorCode");
        QTest::addColumn<int>("zeroDigit");
        QTest::newRow("comma") << "de_DE" << 44 << 0x30;
        QTest::newRow("full stop") << "en_US" << 46 << 0x30;
        // On Windows keys arrive as codes of the ANSI code page, which has no Arabic separator.
#ifndef _WIN32
        QTest::newRow("Arabic separator and Arabic-Indic digits") << "ar_EG" << 0x066B << 0x0660;
#endif
    }

    void everyCode() {
        QFETCH(QString, locale);
        QFETCH(int, separatorCode);
        QFETCH(int, zeroDigit);
        WindowFixture fixture(locale);
        auto* box = fixture.control<QLineEdit>("txtPhi");
        auto* lblPsi = fixture.control<QLabel>("lblPsi");
        const QString preset = box->text();
        const QList<Range> ranges = Expected(separatorCode, zeroDigit);
        box->setFocus();

        int mismatches = 0;
        for (int code = 0; code <= 0xFFFF; ++code) {
            box->setText(preset);
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(QChar(char16_t(code))));
            QApplication::sendEvent(box, &press);
            const bool passed = box->text() != preset || !press.isAccepted();
            if (passed != ExpectedToPass(code, ranges) && ++mismatches <= 10) {
                qWarning("code %d %s", code, passed ? "passed" : "was dropped");
            }
            if (code == 13) {
                // Enter ran the calculate action on the preset latitude of 45 degrees.
                QVERIFY(lblPsi->text().startsWith(QLocale(locale).toString(44)));
            }
        }
        QCOMPARE(mismatches, 0);
    }
};

QTEST_MAIN(KeyFilterTest)
#include "KeyFilterTest.moc"
