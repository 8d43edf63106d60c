#include "ui/frmTarvik.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include "core/FloatingPointError.h"
#include "locale/DecimalSeparator.h"
#include "platform/Accessibility.h"
#include "platform/Captions.h"
#include "platform/CommandButton.h"
#include "platform/ErrorReport.h"
#include "platform/LocaleNumbers.h"
#include "platform/TextBoxEvents.h"
#include "platform/Twips.h"
#include "platform/TypeMismatchError.h"
#include "platform/ValueLabel.h"
#include "ui/ControlTable.h"
#include "ui/LatitudeCalculation.h"
#include "ui/WindowIcon.h"

namespace tarvik::ui {

using platform::LocaleNumbers;
using platform::Twips;

namespace {

QString Key(const QString& name, int index) {
    return index < 0 ? name : name + QLatin1Char('(') + QString::number(index) + QLatin1Char(')');
}

// The layout's heights suit an 8.25 point face. Desktops default to larger and wider faces, in
// which the longer German captions would be cut off, so the window brings its own: Liberation
// Sans has the metrics of the classic sans-serif faces the layout was drawn with.
QFont DesignFont() {
    const QString face = QStringLiteral("Liberation Sans");
    QFont font(face);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(8.25);
    // Where the system lacks the face (or hides it), the copies in the program's resources stand
    // in. Asking what the font resolves to costs nothing extra: the window loads it anyway.
    if (QFontInfo(font).family() != face) {
        QFontDatabase::addApplicationFont(QStringLiteral(":/faces/LiberationSans-Regular.ttf"));
        QFontDatabase::addApplicationFont(QStringLiteral(":/faces/LiberationSans-Bold.ttf"));
    }
    return font;
}

// The latitude text as a warning quotes it: whole when short, else its first characters and an
// ellipsis. A pasted text may be a whole document, and a warning that quoted it all would be
// larger than the screen and slow to lay out.
constexpr qsizetype kQuotedCharacters = 40;

QString Quoted(const QString& text) {
    const QList<uint> characters = text.toUcs4();
    if (characters.size() <= kQuotedCharacters) {
        return text;
    }
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(characters.constData()), kQuotedCharacters) +
           QChar(0x2026);
}

}  // namespace

frmTarvik::frmTarvik(QWidget* parent) : QWidget(parent) {
    setObjectName(QString::fromLatin1(kWindowName));
    setWindowTitle(QStringLiteral("Ellipsoid Zone Area"));
    setWindowIcon(WindowIcon::Icon());
    setFont(DesignFont());
    resize(Twips::ToPixels(kClientWidth, logicalDpiX()), Twips::ToPixels(kClientHeight, logicalDpiY()));
    controls_.insert(objectName(), this);
    // A line edit, and the text document of a selectable label, lay out their text in the
    // application's face the moment they are made, before they take the window's. With the
    // window's face as the application's while the controls come into being, start-up loads no
    // face that the window never shows; message boxes and tooltips keep the desktop's face.
    struct ApplicationFontBack {
        QFont font = QApplication::font();
        ~ApplicationFontBack() { QApplication::setFont(font); }
    } applicationFontBack;
    QApplication::setFont(font());
    CreateControls();
}

void frmTarvik::CreateControls() {
    std::vector<std::pair<int, QWidget*>> tabOrder;
    for (const ControlSpec& spec : kControls) {
        // A row whose container is not known yet would make its control a window of its own.
        QWidget* container = controls_.value(QString::fromLatin1(spec.container));
        if (container == nullptr) {
            throw std::logic_error(std::string("control ") + spec.name + " names the unknown container " +
                                   spec.container);
        }
        QString text = QString::fromUtf8(spec.text);
        if (spec.settings & kNumberText) {
            text = LocaleNumbers::DesignedNumber(text);
        }

        QWidget* control = nullptr;
        switch (spec.kind) {
            case ControlKind::Frame:
                control = new QGroupBox(text, container);
                break;
            case ControlKind::OptionButton: {
                auto* option = new QRadioButton(text, container);
                option->setChecked(spec.settings & kSelected);
                const auto index = static_cast<std::int16_t>(spec.index);
                // Click follows the option becoming selected by any means: the mouse, the keyboard, a
                // screen reader's toggle action or code. A click selects between press and release and
                // then reports itself; a click on the option already selected only reports itself. So
                // a selection during a press waits for the click, and any other applies at once.
                connect(option, &QAbstractButton::pressed, this, [this] { optionPressed_ = true; });
                connect(option, &QAbstractButton::released, this, [this] { optionPressed_ = false; });
                connect(option, &QAbstractButton::toggled, this, [this, index](bool selected) {
                    if (selected && !optionPressed_) optLanguage_Click(index);
                });
                connect(option, &QAbstractButton::clicked, this, [this, index] { optLanguage_Click(index); });
                control = option;
                break;
            }
            case ControlKind::Label: {
                QLabel* label = (spec.settings & kValueLabel) ? new platform::ValueLabel(container)
                                                              : new QLabel(container);
                label->setAlignment(((spec.settings & kRightAligned) ? Qt::AlignRight : Qt::AlignLeft) |
                                    Qt::AlignVCenter);
                if (spec.settings & kValueLabel) {
                    // Values start at the value column in every script: a number whose digits
                    // run right to left (Adlam's, say) must not jump to the label's right edge.
                    label->setAlignment(label->alignment() | Qt::AlignAbsolute);
                }
                if (spec.settings & kBoldRed) {
                    QFont bold = label->font();
                    bold.setBold(true);
                    label->setFont(bold);
                    QPalette red = label->palette();
                    red.setColor(QPalette::WindowText, QColor(255, 0, 0));
                    label->setPalette(red);
                }
                control = label;
                break;
            }
            case ControlKind::TextBox: {
                auto* box = new QLineEdit(text, container);
                // The box has no length limit; the toolkit's default would cut a pasted text at
                // 32767 characters without a word, and the warning would quote another text.
                box->setMaxLength(std::numeric_limits<int>::max());
                new platform::TextBoxEvents(
                    box, [this] { txtPhi_GotFocus(); }, [this](std::int16_t& key) { txtPhi_KeyPress(key); });
                control = box;
                break;
            }
            case ControlKind::CommandButton: {
                auto* button = new platform::CommandButton(text, container);
                connect(button, &QPushButton::clicked, this, &frmTarvik::Command1_Click);
                control = button;
                break;
            }
        }

        control->setObjectName(QString::fromLatin1(spec.name));
        control->setGeometry(Twips::ToPixels(QRect(spec.left, spec.top, spec.width, spec.height), logicalDpiX(),
                                             logicalDpiY()));
        // A label's text comes once its geometry is set: a value label fits its value to its width.
        if (auto* value = qobject_cast<platform::ValueLabel*>(control)) {
            value->SetValueText(text);
        } else if (auto* label = qobject_cast<QLabel*>(control)) {
            label->setText(text);
        }
        const QString key = Key(control->objectName(), spec.index);
        if (controls_.contains(key)) {
            throw std::logic_error("two controls are named " + key.toStdString());
        }
        controls_.insert(key, control);
        if (control->focusPolicy() & Qt::TabFocus) {
            tabOrder.emplace_back(spec.tabIndex, control);
        }
    }

    std::sort(tabOrder.begin(), tabOrder.end());
    for (std::size_t i = 1; i < tabOrder.size(); ++i) {
        QWidget::setTabOrder(tabOrder[i - 1].second, tabOrder[i].second);
    }

    // The controls that the handlers use, taken from the table once by name and kind.
    optLanguage_ = {Find<QRadioButton>("optLanguage", 0), Find<QRadioButton>("optLanguage", 1)};
    txtPhi_ = Find<QLineEdit>("txtPhi");
    lblB_ = Find<platform::ValueLabel>("lblB");
    lblE_ = Find<platform::ValueLabel>("lblE");
    lblPsi_ = Find<platform::ValueLabel>("lblPsi");
    lblZ_ = Find<platform::ValueLabel>("lblZ");
    ApplyTextsBeyondCaptions(Language::English);
}

void frmTarvik::ApplyTextsBeyondCaptions(Language language) {
    for (const UnitTip& tip : kUnitTips) {
        auto* label = Find<platform::ValueLabel>(tip.target);
        label->setToolTip(QString::fromUtf8(tip.text.in(language)));
        label->SetMenuCaptions(QString::fromUtf8(kCopy.in(language)), QString::fromUtf8(kSelectAll.in(language)));
    }
    platform::ErrorReport::SetWording(windowTitle(), QString::fromUtf8(kErrorEndedTheProgram.in(language)));
}

QWidget* frmTarvik::Control(const QString& name, int index) const { return controls_.value(Key(name, index)); }

template <typename Kind>
Kind* frmTarvik::Find(const char* name, int index) const {
    auto* control = qobject_cast<Kind*>(Control(QString::fromLatin1(name), index));
    if (control == nullptr) {
        throw std::logic_error("the control table has no " + Key(QString::fromLatin1(name), index).toStdString() +
                               " of the kind the window needs");
    }
    return control;
}

float frmTarvik::CentredPosition(float screenExtent, float windowExtent) {
    FloatingPointError::ClearFlags();
    return FloatingPointError::Check((screenExtent - windowExtent) / 2.0f, "the centring of the window");
}

void frmTarvik::setVisible(bool visible) {
    // The first show loads the window, whichever way it is shown, before it is first displayed.
    if (visible && !loaded_) {
        loaded_ = true;
        Form_Load();
        optLanguage_[0]->setFocus();
    }
    QWidget::setVisible(visible);
}

void frmTarvik::Form_Load() {
    // Each extent is read anew from the toolkit: the whole primary screen, not its free area, and
    // the window with its frame as far as the window system has told the toolkit about it.
    const double dpiX = logicalDpiX();
    const double dpiY = logicalDpiY();
    const float top = CentredPosition(Twips::FromPixels(QGuiApplication::primaryScreen()->geometry().height(), dpiY),
                                      Twips::FromPixels(frameGeometry().height(), dpiY));
    const float left = CentredPosition(Twips::FromPixels(QGuiApplication::primaryScreen()->geometry().width(), dpiX),
                                       Twips::FromPixels(frameGeometry().width(), dpiX));
    move(Twips::ToPixels(left, dpiX), Twips::ToPixels(top, dpiY));

    state_.InitEllipsoidState();
    lblB_->SetValueText(LocaleNumbers::DoubleToText(state_.b));
    lblE_->SetValueText(LocaleNumbers::DoubleToText(state_.e));
}

void frmTarvik::Command1_Click() {
    const QString text = txtPhi_->text();
    try {
        const LatitudeCalculation::Texts results = LatitudeCalculation::Run(state_, text);
        lblPsi_->SetValueText(results.psiDegrees);
        lblZ_->SetValueText(results.z);
        // Screen readers hear both results with their captions, as the window shows them.
        const QString announcement = platform::Caption(Control(QStringLiteral("zlbPsi"))) + QLatin1Char(' ') +
                                     results.psiDegrees + QStringLiteral(", ") +
                                     platform::Caption(Control(QStringLiteral("zlbZ"))) + QLatin1Char(' ') + results.z;
        platform::Accessibility::Announce(lblZ_, announcement);
    } catch (const platform::TypeMismatchError&) {
        const QString example = LocaleNumbers::DesignedNumber(QStringLiteral("52,5"));
        ReportCalculationProblem(QString::fromUtf8(kNotALatitude.in(CurrentLanguage())).arg(Quoted(text), example));
    } catch (const FloatingPointError& error) {
        ReportCalculationProblem(
            QString::fromUtf8(kCalculationFailed.in(CurrentLanguage())).arg(Quoted(text), QString::fromStdString(error.what())));
    }
}

void frmTarvik::ReportCalculationProblem(const QString& message) {
    platform::ErrorReport::Warning(this, windowTitle(), message);
    activateWindow();
    txtPhi_->setFocus(Qt::OtherFocusReason);
    txtPhi_GotFocus();
}

void frmTarvik::txtPhi_GotFocus() { txtPhi_->setSelection(0, static_cast<int>(txtPhi_->text().size())); }

void frmTarvik::txtPhi_KeyPress(std::int16_t& keyAscii) {
    if (keyAscii == LocaleNumbers::TextToDouble(QString::fromStdString(modTarvik::DecimalCode))) {
        return;  // the user's decimal separator
    }
    if (keyAscii == 13) {
        Command1_Click();  // Enter calculates; the carriage return still goes on to the box
        return;
    }
    if (keyAscii >= '0' && keyAscii <= '9') {
        return;
    }
    if (keyAscii < 32) {
        return;  // control codes: Backspace, Escape, Ctrl+C, Ctrl+V, Ctrl+X, ...
    }
    keyAscii = 0;
}

void frmTarvik::optLanguage_Click([[maybe_unused]] std::int16_t index) { ApplyLanguage(); }

void frmTarvik::ApplyLanguage() {
    const std::optional<Language> language = SelectedLanguage();
    if (!language) {
        return;
    }
    for (const CaptionRow& row : kCaptions) {
        platform::SetCaption(Control(QString::fromLatin1(row.target), row.index),
                             QString::fromUtf8(row.text.in(*language)));
    }
    ApplyTextsBeyondCaptions(*language);
}

std::optional<Language> frmTarvik::SelectedLanguage() const {
    // Element 1 is asked only when element 0 is not on.
    if (optLanguage_[0]->isChecked()) return Language::English;
    if (optLanguage_[1]->isChecked()) return Language::German;
    return std::nullopt;
}

Language frmTarvik::CurrentLanguage() const { return SelectedLanguage().value_or(Language::English); }

}  // namespace tarvik::ui
