#include <QAccessible>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "WindowFixture.h"
#include "platform/Captions.h"

namespace {

struct Expected {
    const char* target;
    int index;
    const char* english;
    const char* german;
};

// The fourteen captions of a language switch, written out here as published.
const Expected kRows[] = {
    {"frmTarvik", -1, "Ellipsoid Zone Area", "Ellipsoid Zonenfläche"},
    {"fraLanguage", -1, "Select Language", "Sprache auswählen"},
    {"optLanguage", 0, "english", "englisch"},
    {"optLanguage", 1, "deutsch", "german"},
    {"fraEllipsoid", -1, "Ellipsoid Data (Bessel 1841)", "Ellipsoid Daten (Bessel 1841)"},
    {"zlbA", -1, "semi-major axis  a =", "grosse Halbachse  a ="},
    {"zlbF", -1, "flattening  f =", "Abplattung  f ="},
    {"zlbB", -1, "semi-minor axis  b =", "kleine Halbachse  b ="},
    {"zlbE", -1, "numeric eccentricity  e =", "numerische Exzentrizität  e ="},
    {"fraPhi", -1, "Enter desired Latitude (degrees)", "Breitengrad eingeben (Grad)"},
    {"zlbPhi", -1, "geographic latitude  phi =", "geographischer Breitengrad  phi ="},
    {"fraResult", -1, "Results", "Ergebnisse"},
    {"zlbPsi", -1, "geocentric latitude  psi =", "geozentrischer Breitengrad  psi ="},
    {"zlbZ", -1, "ellipsoid zone area  z =", "Ellipsoid Zonenfläche  z ="},
};

// The texts that no language switch touches.
QStringList Untouched(WindowFixture& fixture) {
    QStringList texts;
    for (const char* name : {"lblA", "lblF", "lblB", "lblE", "lblPsi", "lblZ"}) {
        texts << fixture.control<QLabel>(name)->text();
    }
    texts << fixture.control<QPushButton>("Command1")->text() << fixture.control<QLineEdit>("txtPhi")->text();
    return texts;
}

}  // namespace

class LanguageTest : public QObject {
    Q_OBJECT

private slots:
    void switchesAllFourteenCaptionsBothWays() {
        WindowFixture fixture(QStringLiteral("de_DE"));
        fixture.control<QLineEdit>("txtPhi")->setText(QStringLiteral("12,5"));
        QTest::mouseClick(fixture.control<QPushButton>("Command1"), Qt::LeftButton);
        const QStringList untouched = Untouched(fixture);
        QVERIFY(untouched.contains(QStringLiteral("calculate")));

        fixture.clickLanguage(1);
        for (const Expected& row : kRows) {
            QCOMPARE(tarvik::platform::Caption(fixture.window().Control(QString::fromLatin1(row.target), row.index)),
                     QString::fromUtf8(row.german));
        }
        QVERIFY(fixture.control<QRadioButton>("optLanguage", 1)->isChecked());
        QCOMPARE(Untouched(fixture), untouched);
        QVERIFY(fixture.control<QLabel>("lblZ")->toolTip().contains(QStringLiteral("Quadratmetern")));

        fixture.clickLanguage(0);
        for (const Expected& row : kRows) {
            QCOMPARE(tarvik::platform::Caption(fixture.window().Control(QString::fromLatin1(row.target), row.index)),
                     QString::fromUtf8(row.english));
        }
        // The designed "z=" does not come back.
        QCOMPARE(fixture.control<QLabel>("zlbZ")->text(), QStringLiteral("ellipsoid zone area  z ="));
        QCOMPARE(Untouched(fixture), untouched);
        QVERIFY(fixture.control<QLabel>("lblZ")->toolTip().contains(QStringLiteral("square metres")));
    }

    void arrowKeysInTheOptionGroupSwitchToo() {
        WindowFixture fixture(QStringLiteral("en_US"));
        QTest::keyClick(fixture.control<QRadioButton>("optLanguage", 0), Qt::Key_Down);
        QCOMPARE(fixture.window().windowTitle(), QStringLiteral("Ellipsoid Zonenfläche"));
        QTest::keyClick(fixture.control<QRadioButton>("optLanguage", 1), Qt::Key_Up);
        QCOMPARE(fixture.window().windowTitle(), QStringLiteral("Ellipsoid Zone Area"));
    }

    // A screen reader's toggle action and a selection from code switch like a click.
    void selectionByAnyMeansSwitches() {
        WindowFixture fixture(QStringLiteral("en_US"));
        auto* deutsch = fixture.control<QRadioButton>("optLanguage", 1);
        QAccessibleInterface* option = QAccessible::queryAccessibleInterface(deutsch);
        QVERIFY(option != nullptr && option->actionInterface() != nullptr);
        option->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QVERIFY(deutsch->isChecked());
        QCOMPARE(fixture.window().windowTitle(), QStringLiteral("Ellipsoid Zonenfläche"));
        QCOMPARE(fixture.control<QLabel>("zlbZ")->text(), QStringLiteral("Ellipsoid Zonenfläche  z ="));

        fixture.control<QRadioButton>("optLanguage", 0)->setChecked(true);
        QCOMPARE(fixture.window().windowTitle(), QStringLiteral("Ellipsoid Zone Area"));
        QCOMPARE(fixture.control<QLabel>("zlbZ")->text(), QStringLiteral("ellipsoid zone area  z ="));
    }

    // A click on the option already selected applies its language all the same: the designed
    // "z=" gives way to "z =".
    void clickOnTheSelectedOptionApplies() {
        WindowFixture fixture(QStringLiteral("en_US"));
        fixture.clickLanguage(0);
        QCOMPARE(fixture.control<QLabel>("zlbZ")->text(), QStringLiteral("ellipsoid zone area  z ="));
    }

    void noControlMovesOrResizes() {
        WindowFixture fixture(QStringLiteral("de_DE"));
        QList<QRect> before;
        const auto controls = fixture.window().findChildren<QWidget*>();
        for (QWidget* control : controls) before << control->geometry();
        fixture.clickLanguage(1);
        QList<QRect> after;
        for (QWidget* control : controls) after << control->geometry();
        QCOMPARE(after, before);
    }
};

QTEST_MAIN(LanguageTest)
#include "LanguageTest.moc"
