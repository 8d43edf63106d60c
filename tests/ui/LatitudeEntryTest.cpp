#include <cmath>

#include <QApplication>
#include <QInputMethodEvent>
#include <QMenu>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "ReferenceRows.h"
#include "WindowFixture.h"
#include "platform/LocaleNumbers.h"

using tarvik::platform::LocaleNumbers;

Q_DECLARE_METATYPE(Qt::Key)
Q_DECLARE_METATYPE(Qt::KeyboardModifiers)
Q_DECLARE_METATYPE(Qt::FocusReason)

namespace {

void Type(QWidget* box, const QString& keys) {
    for (const QChar key : keys) {
        QTest::keyClick(box, key.toLatin1());
    }
}

// The first and last pixel columns in which a widget, painted alone, differs from its
// background: where its text really starts and ends on screen.
std::pair<int, int> InkColumns(QWidget* widget) {
    const QImage image = widget->grab().toImage();
    const QRgb background = widget->palette().color(QPalette::Window).rgb();
    int first = -1;
    int last = -1;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (image.pixel(x, y) != background) {
                if (first < 0) first = x;
                last = x;
                break;
            }
        }
    }
    return {first, last};
}

}  // namespace

class LatitudeEntryTest : public QObject {
    Q_OBJECT

private slots:
    void keyFilter_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");

        QTest::newRow("digits and the comma where it is the separator") << "de_DE" << "52,5" << "52,5";
        QTest::newRow("full stop dropped where the comma is the separator") << "de_DE" << "52.5" << "525";
        QTest::newRow("digits and the full stop where it is the separator") << "en_US" << "52.5" << "52.5";
        QTest::newRow("comma dropped where the full stop is the separator") << "en_US" << "52,5" << "525";
        QTest::newRow("two separators both pass") << "de_DE" << "1,,2" << "1,,2";
        QTest::newRow("signs, blank, exponent and letters dropped") << "de_DE" << "-4 5+e1x" << "451";
        QTest::newRow("other printable characters dropped") << "en_US" << "4;5'/*" << "45";
    }

    void keyFilter() {
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        WindowFixture fixture(locale);
        auto* box = fixture.control<QLineEdit>("txtPhi");
        box->setFocus();
        box->clear();
        Type(box, typed);
        QTEST(box->text(), "shown");
    }

    void controlKeysAndEditingKeysStillWork() {
        WindowFixture fixture(QStringLiteral("de_DE"));
        auto* box = fixture.control<QLineEdit>("txtPhi");
        box->setFocus();
        box->setText(QStringLiteral("1234"));
        box->end(false);
        QTest::keyClick(box, Qt::Key_Backspace);
        QCOMPARE(box->text(), QStringLiteral("123"));
        QTest::keyClick(box, Qt::Key_Left);
        QTest::keyClick(box, Qt::Key_Left);
        QTest::keyClick(box, Qt::Key_Delete);
        QCOMPARE(box->text(), QStringLiteral("13"));
        QTest::keyClick(box, Qt::Key_Home);
        QTest::keyClick(box, Qt::Key_Delete);
        QCOMPARE(box->text(), QStringLiteral("3"));
        QTest::keyClick(box, Qt::Key_End);
        QTest::keyClick(box, '9');
        QCOMPARE(box->text(), QStringLiteral("39"));

        // Ctrl+A, Ctrl+X and Ctrl+V pass the filter as control codes and do their usual work;
        // pasted text is not filtered, so a negative latitude can come in this way.
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(box->text(), QString());
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("39"));
        QApplication::clipboard()->setText(QStringLiteral("-45"));
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(box->text(), QStringLiteral("-45"));
    }

    // Text composed with dead keys or committed by an input method passes the key filter
    // character by character: the digits and the separator go in, the rest is left out.
    void composedTextPassesTheKeyFilter_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("commit");
        QTest::addColumn<QString>("shown");
        QTest::newRow("dead keys") << "de_DE" << "\u00E94\u00E2" << "4";
        QTest::newRow("digits, separator and letters") << "de_DE" << "5x2,a5\u00E9" << "52,5";
        QTest::newRow("the other separator") << "en_US" << "1,5" << "15";
        // Both halves of a surrogate pair are negative as signed 16-bit codes, which the filter
        // passes as it does for a typed key.
        QTest::newRow("a character beyond 16 bits") << "en_US" << "7\U0001F600x" << "7\U0001F600";
    }

    void composedTextPassesTheKeyFilter() {
        QFETCH(QString, locale);
        QFETCH(QString, commit);
        WindowFixture fixture(locale);
        auto* box = fixture.control<QLineEdit>("txtPhi");
        box->setFocus();
        box->clear();
        QInputMethodEvent preedit(QStringLiteral("\u00B4"), {});
        QApplication::sendEvent(box, &preedit);
        QInputMethodEvent event;
        event.setCommitString(commit);
        QApplication::sendEvent(box, &event);
        QTEST(box->text(), "shown");
    }

    void enterOnTheFocusedButtonCalculates_data() {
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::newRow("Enter") << Qt::Key_Return << Qt::KeyboardModifiers(Qt::NoModifier);
        QTest::newRow("keypad Enter") << Qt::Key_Enter << Qt::KeyboardModifiers(Qt::KeypadModifier);
    }

    void enterOnTheFocusedButtonCalculates() {
        QFETCH(Qt::Key, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        WindowFixture fixture(QStringLiteral("de_DE"));
        auto* button = fixture.control<QPushButton>("Command1");
        button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(button, key, modifiers);
        QVERIFY2(MatchesTenDigits(QLocale(QStringLiteral("de_DE")).toDouble(fixture.control<QLabel>("lblPsi")->text()),
                                  ReferenceFor(45).psiDegrees),
                 qPrintable(fixture.control<QLabel>("lblPsi")->text()));
        QCOMPARE(QApplication::focusWidget(), button);
    }

    // Select-all belongs to the focus moving into the box, not to the focus coming back to it.
    void whichFocusArrivalsSelectAll_data() {
        QTest::addColumn<Qt::FocusReason>("reason");
        QTest::addColumn<bool>("selects");
        QTest::newRow("Tab") << Qt::TabFocusReason << true;
        QTest::newRow("Shift+Tab") << Qt::BacktabFocusReason << true;
        QTest::newRow("shortcut") << Qt::ShortcutFocusReason << true;
        QTest::newRow("handed back by the window") << Qt::OtherFocusReason << true;
        QTest::newRow("window activated again") << Qt::ActiveWindowFocusReason << false;
        QTest::newRow("context menu closed") << Qt::PopupFocusReason << false;
    }

    void whichFocusArrivalsSelectAll() {
        QFETCH(Qt::FocusReason, reason);
        QFETCH(bool, selects);
        WindowFixture fixture(QStringLiteral("de_DE"));
        auto* box = fixture.control<QLineEdit>("txtPhi");
        box->setText(QStringLiteral("12345"));
        box->setFocus(Qt::TabFocusReason);
        box->setCursorPosition(2);
        fixture.control<QPushButton>("Command1")->setFocus(Qt::OtherFocusReason);
        QCOMPARE(box->cursorPosition(), 2);
        box->setFocus(reason);
        QCOMPARE(box->hasSelectedText(), selects);
        QTest::keyClick(box, '9');
        QCOMPARE(box->text(), selects ? QStringLiteral("9") : QStringLiteral("129345"));
    }

    // A double click takes the whole value, not a word of it, and Ctrl+C copies it.
    void aValueIsTakenWhole() {
        WindowFixture fixture(QStringLiteral("de_DE"));
        auto* lblE = fixture.control<QLabel>("lblE");
        QTest::mouseDClick(lblE, Qt::LeftButton, Qt::NoModifier, QPoint(20, lblE->height() / 2));
        QCOMPARE(lblE->selectedText(), QStringLiteral("0,0816968312203958"));
        QApplication::clipboard()->clear();
        QTest::keyClick(lblE, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("0,0816968312203958"));
    }

    // The context menu of a value label offers Copy and Select All in the window's language.
    void aValueLabelHasACopyMenu() {
        WindowFixture fixture(QStringLiteral("de_DE"));
        fixture.clickLanguage(1);
        auto* lblB = fixture.control<QLabel>("lblB");
        QStringList entries;
        QApplication::clipboard()->clear();
        QTimer::singleShot(50, [&entries] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (menu == nullptr) return;
            for (QAction* action : menu->actions()) {
                if (!action->isSeparator()) entries << action->text();
            }
            menu->actions().constLast()->trigger();  // Select All
            menu->close();
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), lblB->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(lblB, &event);
        QCOMPARE(entries, (QStringList{QStringLiteral("Kopieren"), QStringLiteral("Alles auswählen")}));
        QCOMPARE(lblB->selectedText(), lblB->text());
    }

    void focusSelectsTheWholeText() {
        WindowFixture fixture(QStringLiteral("de_DE"));
        auto* box = fixture.control<QLineEdit>("txtPhi");
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(5, box->height() / 2));
        QCOMPARE(QApplication::focusWidget(), box);
        QCOMPARE(box->selectedText(), QStringLiteral("45,0"));
        QTest::keyClick(box, '3');
        QCOMPARE(box->text(), QStringLiteral("3"));
    }

    void enterAndButtonCalculate_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("phi");
        QTest::addColumn<double>("phiValue");

        // Latitudes of the published reference rows, as typed.
        QTest::newRow("30 degrees") << "de_DE" << "30" << 30.0;
        QTest::newRow("preset 45,0 under a comma locale") << "de_DE" << "45,0" << 45.0;
        QTest::newRow("preset 45.0 under a full stop locale") << "en_US" << "45.0" << 45.0;
        QTest::newRow("pasted negative latitude") << "de_DE" << "-45" << -45.0;
        QTest::newRow("pole") << "en_US" << "90" << 90.0;
        QTest::newRow("beyond the pole") << "de_DE" << "100" << 100.0;
        QTest::newRow("half turn") << "en_US" << "180" << 180.0;
    }

    void enterAndButtonCalculate() {
        QFETCH(QString, locale);
        QFETCH(QString, phi);
        QFETCH(double, phiValue);
        const double psiDegrees = ReferenceFor(phiValue).psiDegrees;
        const double z = ReferenceFor(phiValue).z;
        WindowFixture fixture(locale);
        auto* box = fixture.control<QLineEdit>("txtPhi");
        auto* lblPsi = fixture.control<QLabel>("lblPsi");
        auto* lblZ = fixture.control<QLabel>("lblZ");
        const QLocale numbers(locale);

        box->setFocus();
        box->setText(phi);
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(box->text(), phi);  // the carriage return leaves the single-line text as it was
        const QString psiByEnter = lblPsi->text();
        const QString zByEnter = lblZ->text();
        QVERIFY2(MatchesTenDigits(numbers.toDouble(psiByEnter), psiDegrees), qPrintable(psiByEnter));
        QVERIFY2(MatchesTenDigits(numbers.toDouble(zByEnter), z), qPrintable(zByEnter));
        QCOMPARE(fixture.window().State().phi, numbers.toDouble(phi));

        lblPsi->setText(QString());
        lblZ->setText(QString());
        QTest::mouseClick(fixture.control<QPushButton>("Command1"), Qt::LeftButton);
        QCOMPARE(lblPsi->text(), psiByEnter);
        QCOMPARE(lblZ->text(), zByEnter);

        // No group separators, so that a shown number pasted into the box reads the same.
        QVERIFY(!zByEnter.contains(numbers.groupSeparator()));
    }

    void textThatIsNoNumberIsReportedAndChangesNothing_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("byEnter");

        QTest::newRow("empty box, Enter") << "de_DE" << "" << true;
        QTest::newRow("empty box, button") << "de_DE" << "" << false;
        QTest::newRow("lone separator") << "de_DE" << "," << true;
        QTest::newRow("two separators") << "de_DE" << "1,,5" << false;
        QTest::newRow("pasted letters") << "en_US" << "north" << true;
        QTest::newRow("not a number") << "en_US" << "nan" << false;
        QTest::newRow("infinity") << "en_US" << "inf" << true;
        QTest::newRow("exponent out of range") << "en_US" << "1e400" << true;
        QTest::newRow("full stop under a comma locale") << "de_DE" << "45.5" << false;
        QTest::newRow("grouped under a comma locale") << "de_DE" << "52.520" << true;
        QTest::newRow("grouped under a full stop locale") << "en_US" << "52,520" << false;
    }

    void textThatIsNoNumberIsReportedAndChangesNothing() {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(bool, byEnter);
        WindowFixture fixture(locale);
        auto* box = fixture.control<QLineEdit>("txtPhi");
        auto* lblPsi = fixture.control<QLabel>("lblPsi");
        auto* lblZ = fixture.control<QLabel>("lblZ");

        QTest::mouseClick(fixture.control<QPushButton>("Command1"), Qt::LeftButton);  // 45 degrees
        const QString psiBefore = lblPsi->text();
        const QString zBefore = lblZ->text();
        const double phiBefore = fixture.window().State().phi;
        const double psiStateBefore = fixture.window().State().psi;
        QCOMPARE(phiBefore, 45.0);

        box->setText(text);
        {
            MessageBoxCloser closer;
            if (byEnter) {
                box->setFocus();
                QTest::keyClick(box, Qt::Key_Return);
            } else {
                QTest::mouseClick(fixture.control<QPushButton>("Command1"), Qt::LeftButton);
            }
            QVERIFY(closer.shown());
            QVERIFY2(closer.text().contains(QStringLiteral("\u201C%1\u201D").arg(text)), qPrintable(closer.text()));
            QVERIFY(closer.text().contains(QStringLiteral("latitude in degrees")));
            QCOMPARE(closer.title(), QStringLiteral("Ellipsoid Zone Area"));
        }
        QCOMPARE(lblPsi->text(), psiBefore);
        QCOMPARE(lblZ->text(), zBefore);
        QCOMPARE(fixture.window().State().phi, phiBefore);
        QCOMPARE(fixture.window().State().psi, psiStateBefore);
        QCOMPARE(box->text(), text);
        QVERIFY(fixture.window().isVisible());
        QTRY_COMPARE(QApplication::focusWidget(), box);  // once the window is active again
        QCOMPARE(box->selectedText(), text);
    }

    void aVeryLongTextIsQuotedShortAndFast() {
        WindowFixture fixture(QStringLiteral("en_US"));
        auto* box = fixture.control<QLineEdit>("txtPhi");
        const QString head = QStringLiteral("0123456789").repeated(4);
        box->setText(head + QStringLiteral("x").repeated(1'000'000 - head.size()));
        box->setFocus();
        MessageBoxCloser closer;
        QTest::keyClick(box, Qt::Key_Return);
        QVERIFY(closer.shown());
        // Within a second of Enter; the sanitizers slow every step down several times.
#ifdef TARVIK_SANITIZED_BUILD
        constexpr qint64 kMilliseconds = 5000;
#else
        constexpr qint64 kMilliseconds = 1000;
#endif
        QVERIFY2(closer.shownAfter() < kMilliseconds, qPrintable(QString::number(closer.shownAfter())));
        QVERIFY2(closer.text().contains(QStringLiteral("\u201C%1\u2026\u201D").arg(head)), qPrintable(closer.text()));
        QVERIFY(closer.size().width() <= 1280 && closer.size().height() <= 1024);
    }

    // The longest results that a finite latitude gives, negative with a three-digit negative
    // exponent, and the widest of the plain ones, under every locale: each is shown whole in its
    // label at the designed geometry, and reads back as the number shown; the face shrinks only
    // for a text that needs it.
    void everyResultIsShownWholeInEveryLocale() {
        WindowFixture fixture(QStringLiteral("en_US"));
        auto* box = fixture.control<QLineEdit>("txtPhi");
        auto* button = fixture.control<QPushButton>("Command1");
        const QFont designed = fixture.window().font();
        const auto locales = QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
        for (const QLocale& locale : locales) {
            QLocale::setDefault(locale);
            for (const double phi : {-1e-300, -5e-324, 180.0, -100.0, -89.99999999999, -0.0001}) {
                box->setText(LocaleNumbers::DoubleToText(phi));
                QTest::mouseClick(button, Qt::LeftButton);
                for (const char* name : {"lblPsi", "lblZ"}) {
                    auto* label = fixture.control<QLabel>(name);
                    const QByteArray where = (locale.name() + QLatin1Char(' ') + label->text()).toUtf8();
                    QVERIFY2(label->text() != QStringLiteral("Result psi") && label->text() != QStringLiteral("Result z"),
                             where.constData());
                    QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) < label->contentsRect().width(),
                             where.constData());
                    QVERIFY2(label->sizeHint().width() <= label->width(), where.constData());
                    const auto [left, right] = InkColumns(label);
                    QVERIFY2(left >= 0 && left <= 2 && right < label->width() - 1, where.constData());
                }
            }
        }
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        box->setText(QStringLiteral("45"));
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(fixture.control<QLabel>("lblPsi")->font().pointSizeF(), designed.pointSizeF());
        QCOMPARE(fixture.control<QLabel>("lblZ")->font().pointSizeF(), designed.pointSizeF());
        QVERIFY(fixture.control<QLabel>("lblZ")->font().bold());
    }

    void messageFollowsTheLanguage() {
        WindowFixture fixture(QStringLiteral("de_DE"));
        fixture.clickLanguage(1);
        fixture.control<QLineEdit>("txtPhi")->setText(QStringLiteral("x"));
        MessageBoxCloser closer;
        QTest::mouseClick(fixture.control<QPushButton>("Command1"), Qt::LeftButton);
        QVERIFY(closer.shown());
        QVERIFY2(closer.text().contains(QStringLiteral("\u201Ex\u201C ist keine Zahl")), qPrintable(closer.text()));
        QVERIFY(closer.text().contains(QStringLiteral("52,5")));
        QCOMPARE(closer.title(), QStringLiteral("Ellipsoid Zonenfläche"));
    }
};

QTEST_MAIN(LatitudeEntryTest)
#include "LatitudeEntryTest.moc"
