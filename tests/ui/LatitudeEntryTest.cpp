#include <cmath>

#include <QApplication>
#include <QInputMethodEvent>
#include <QMenu>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QFontInfo>
#include <QTest>
#include <QTimer>

#include "NumberSymbols.h"
#include "ReferenceRows.h"
#include "WindowFixture.h"
#include "platform/LocaleNumbers.h"

using tarvik::platform::LocaleNumbers;

Q_DECLARE_METATYPE(Qt::Key)
Q_DECLARE_METATYPE(Qt::KeyboardModifiers)
Q_DECLARE_METATYPE(Qt::FocusReason)

namespace {

// Types each character as a key press that carries it, as a keyboard of any script does.
void Type(QWidget* box, const QString& keys) {
    for (const QChar key : keys) {
        const auto code = key.unicode();
        const Qt::Key qtKey = code < 0x80 ? static_cast<Qt::Key>(QChar(code).toUpper().unicode()) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, box, qtKey, QString(key), Qt::NoModifier);
    }
}

// The texts that a locale writes for these numbers, and the symbols it reads them with: two
// locales alike in both show and read the same, and one of them stands for the other.
QString NumberFace(const QLocale& locale, std::initializer_list<double> values) {
    QString face = NumberSymbols(locale);
    for (const double value : values) face += QLatin1Char('|') + LocaleNumbers::DoubleToText(value);
    return face;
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

// The context menu on screen, if one is.
QMenu* OpenMenu() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }

// The texts of a menu's entries.
QStringList Entries(const QMenu* menu) {
    QStringList entries;
    for (QAction* action : menu->actions()) {
        if (!action->isSeparator()) entries << action->text();
    }
    return entries;
}

// Whether face is new to faces, which then hold it.
bool IsNewFace(QSet<QString>& faces, const QString& face) {
    if (faces.contains(face)) return false;
    faces.insert(face);
    return true;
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
        // The digits and the separator that the window itself writes under the locale. On Windows
        // keys arrive as codes of the ANSI code page, which has no Arabic separator: there start-up
        // refuses such a separator (the locale module's tests show it).
#ifndef _WIN32
        QTest::newRow("Persian digits and the Arabic separator") << "ks_IN" << "\u06F5\u06F2\u066B\u06F5"
                                                                  << "\u06F5\u06F2\u066B\u06F5";
        QTest::newRow("Arabic-Indic digits") << "ar_EG" << "\u0665\u0662\u066B\u0665" << "\u0665\u0662\u066B\u0665";
#endif
        QTest::newRow("Tibetan digits") << "dz_BT" << "\u0F25\u0F22.\u0F25" << "\u0F25\u0F22.\u0F25";
        QTest::newRow("Devanagari digits") << "mr_IN" << "\u096B\u0968.\u096B" << "\u096B\u0968.\u096B";
        // A Latin keyboard has no key for the Arabic separator: its full stop and comma stand in,
        // rather than being dropped and turning 52.5 into 525. (Not on Windows, as above.)
#ifndef _WIN32
        QTest::newRow("full stop for a separator the keyboard lacks") << "ps_AF" << "52.5" << "52.5";
        QTest::newRow("comma for a separator the keyboard lacks") << "fa_AF" << "52,5" << "52,5";
#endif
        QTest::newRow("digits of another script dropped") << "de_DE" << "5\u0662" << "5";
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
        // An Arabic keyboard of an input method commits the locale's digits for typed digits.
        QTest::newRow("digits of an Arabic input method") << "ar_EG" << "\u0665\u0662" << "\u0665\u0662";
        // A Japanese or Chinese input method in full-width mode: codes above 0x7FFF pass.
        QTest::newRow("full-width digits and full stop") << "ja_JP" << "\uFF14\uFF15\uFF0E\uFF15"
                                                           << "\uFF14\uFF15\uFF0E\uFF15";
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

    // A keyboard user reaches psi and z with Tab after the designed stops, each selected whole,
    // and copies it with Ctrl+C; Tab then goes round to the language options again.
    void aKeyboardUserCopiesTheResults() {
        WindowFixture fixture(QStringLiteral("en_US"));
        const auto tab = [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); };
        tab();
        QCOMPARE(QApplication::focusWidget(), fixture.control<QWidget>("txtPhi"));
        Type(QApplication::focusWidget(), QStringLiteral("52.5"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        tab();
        QCOMPARE(QApplication::focusWidget(), fixture.control<QWidget>("Command1"));
        for (const char* name : {"lblPsi", "lblZ"}) {
            tab();
            auto* value = fixture.control<QLabel>(name);
            QCOMPARE(QApplication::focusWidget(), value);
            QCOMPARE(value->selectedText(), value->text());
            QApplication::clipboard()->clear();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
            QCOMPARE(QApplication::clipboard()->text(), value->text());
        }
        QCOMPARE(fixture.control<QLabel>("lblPsi")->text().left(8), QStringLiteral("52.31453"));
        tab();
        QCOMPARE(QApplication::focusWidget(), fixture.control<QWidget>("optLanguage", 0));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), fixture.control<QWidget>("lblZ"));
    }

    // The context menus are the toolkit's own, in the window's language: the box's with its
    // editing entries, a value's with Copy, which copies the whole value when nothing is
    // selected. The Menu key and Shift+F10 open the menu of the control that has the focus.
    void contextMenusSpeakTheWindowsLanguage_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("paste");
        QTest::addColumn<QString>("copy");
        QTest::newRow("German") << 1 << "Einf&\u00FCgen" << "&Kopieren";
        QTest::newRow("English again") << 0 << "&Paste" << "&Copy";
    }

    void contextMenusSpeakTheWindowsLanguage() {
        QFETCH(int, language);
        QFETCH(QString, paste);
        QFETCH(QString, copy);
        WindowFixture fixture(QStringLiteral("de_DE"));
        fixture.clickLanguage(1);
        fixture.clickLanguage(language);

        auto* box = fixture.control<QLineEdit>("txtPhi");
        box->setFocus(Qt::TabFocusReason);
        QTest::keyClick(box, Qt::Key_Menu);
        QTRY_VERIFY(OpenMenu() != nullptr);
        QVERIFY2(Entries(OpenMenu()).join(QLatin1Char('|')).contains(paste), qPrintable(Entries(OpenMenu()).join(QLatin1Char('|'))));
        OpenMenu()->close();

        auto* lblB = fixture.control<QLabel>("lblB");
        lblB->setFocus(Qt::MouseFocusReason);
        QCOMPARE(lblB->selectedText(), QString());
        QApplication::clipboard()->clear();
        QTest::keyClick(lblB, Qt::Key_F10, Qt::ShiftModifier);
        QTRY_VERIFY(OpenMenu() != nullptr);
        QAction* copyAction = nullptr;
        for (QAction* action : OpenMenu()->actions()) {
            if (action->text().startsWith(copy)) copyAction = action;
        }
        QVERIFY2(copyAction != nullptr, qPrintable(Entries(OpenMenu()).join(QLatin1Char('|'))));
        QVERIFY(copyAction->isEnabled());
        copyAction->trigger();
        OpenMenu()->close();
        QCOMPARE(QApplication::clipboard()->text(), lblB->text());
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
        QTest::newRow("the locale's own digits") << "ar_EG" << "\u0664\u0665" << 45.0;
        QTest::newRow("full stop for the Arabic separator") << "ks_IN" << "45.0" << 45.0;
        QTest::newRow("full-width digits and full stop") << "ja_JP" << "\uFF14\uFF15\uFF0E\uFF10" << 45.0;
        QTest::newRow("full-width comma where the comma is the separator") << "de_DE" << "\uFF14\uFF15\uFF0C\uFF10" << 45.0;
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
        QVERIFY2(MatchesTenDigits(LocaleNumbers::TextToDouble(psiByEnter), psiDegrees), qPrintable(psiByEnter));
        QVERIFY2(MatchesTenDigits(LocaleNumbers::TextToDouble(zByEnter), z), qPrintable(zByEnter));
        QCOMPARE(fixture.window().State().phi, phiValue);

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

    // A pasted document is quoted by its first 40 characters in a box that fits the screen, and
    // the box is ready for the next latitude afterwards.
    void aVeryLongTextIsQuotedShort() {
        WindowFixture fixture(QStringLiteral("en_US"));
        auto* box = fixture.control<QLineEdit>("txtPhi");
        const QString head = QStringLiteral("0123456789").repeated(4);
        box->setText(head + QStringLiteral("x").repeated(1'000'000 - head.size()));
        box->setFocus();
        {
            MessageBoxCloser closer;
            QTest::keyClick(box, Qt::Key_Return);
            QVERIFY(closer.shown());
            QVERIFY2(closer.text().contains(QStringLiteral("\u201C%1\u2026\u201D").arg(head)), qPrintable(closer.text()));
            QVERIFY(closer.size().width() <= 1280 && closer.size().height() <= 1024);
        }
        QTRY_COMPARE(QApplication::focusWidget(), box);
        Type(box, QStringLiteral("45"));
        QCOMPARE(box->text(), QStringLiteral("45"));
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
        QSet<QString> faces;
        for (const QLocale& locale : locales) {
            QLocale::setDefault(locale);
            if (!IsNewFace(faces, NumberFace(locale, {-1e-300, -5e-324, 180.0, -100.0, -89.99999999999, -0.0001,
                                                     -6.96987716883655e-15, -2.51067767277468e14}))) {
                continue;  // written and read as a locale already tried
            }
            for (const double phi : {-1e-300, -5e-324, 180.0, -100.0, -89.99999999999, -0.0001}) {
                box->setText(LocaleNumbers::DoubleToText(phi));
                QTest::mouseClick(button, Qt::LeftButton);
                for (const char* name : {"lblPsi", "lblZ"}) {
                    auto* label = fixture.control<QLabel>(name);
                    const QFontInfo face(label->font());
                    const QByteArray where = (locale.name() + QLatin1Char(' ') + label->text() + QStringLiteral(" in ") +
                                              face.family() + QLatin1Char(' ') + QString::number(face.pointSizeF()) +
                                              QStringLiteral(" pt, ") +
                                              QString::number(label->fontMetrics().horizontalAdvance(label->text())) +
                                              QStringLiteral(" of ") + QString::number(label->contentsRect().width()) +
                                              QStringLiteral(" px"))
                                                 .toUtf8();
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
