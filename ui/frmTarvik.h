#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include <QHash>
#include <QString>
#include <QTranslator>
#include <QWidget>

#include "core/EllipsoidState.h"
#include "ui/CaptionTable.h"

class QLabel;
class QLineEdit;
class QRadioButton;

namespace tarvik::platform {
class ValueLabel;
}

namespace tarvik::ui {

// The program's only window: the Bessel ellipsoid's constants, the latitude box and the results.
// Its controls come from the control table; it owns the ellipsoid state for its whole life.
class frmTarvik : public QWidget {
    Q_OBJECT

public:
    explicit frmTarvik(QWidget* parent = nullptr);

    // The first show loads the window (centring, ellipsoid state, b and e) before it is displayed.
    void setVisible(bool visible) override;

    double Rad2Deg(double x) const { return state_.Rad2Deg(x); }
    const EllipsoidState& State() const { return state_; }

    // The control of the given name, and element index of a control array; none when the table
    // has no such control.
    QWidget* Control(const QString& name, int index = -1) const;

    // Where a window of the given extent starts so that it is centred on a screen of the given
    // extent, both in twips: single-precision arithmetic, neither rounded nor kept on screen.
    static float CentredPosition(float screenExtent, float windowExtent);

protected:
    void changeEvent(QEvent* event) override;

private:
    void CreateControls();
    void NameValuesByTheirCaptions();
    void OpenContextMenuByKey();
    void Form_Load();
    void Command1_Click();
    void optLanguage_Click(std::int16_t index);
    void txtPhi_GotFocus();
    void txtPhi_KeyPress(std::int16_t& keyAscii);
    void ApplyLanguage();

    // The language of the option that is on, element 0 asked first; none when neither is on.
    std::optional<Language> SelectedLanguage() const;
    // The language that messages use: the selected one, else English.
    Language CurrentLanguage() const;
    // The control of the given name and index as the kind that the window needs; throws when the
    // control table has no such control.
    template <typename Kind>
    Kind* Find(const char* name, int index = -1) const;
    // The texts of a language that are no captions: the value labels' unit tooltips, the wording
    // of the report of an error that ends the program, and the toolkit's own texts (the box's
    // context menu, the buttons of message boxes).
    void ApplyTextsBeyondCaptions(Language language);
    // The zone area's red, readable on the desktop's palette.
    void ApplyZoneColour();
    // Warns in the current language, then hands the latitude box back with its text selected.
    void ReportCalculationProblem(const QString& message);

    EllipsoidState state_;
    bool loaded_ = false;
    bool optionPressed_ = false;  // a language option is between press and release
    QHash<QString, QWidget*> controls_;
    std::array<QRadioButton*, 2> optLanguage_{};
    QLineEdit* txtPhi_ = nullptr;
    platform::ValueLabel* lblB_ = nullptr;
    platform::ValueLabel* lblE_ = nullptr;
    platform::ValueLabel* lblPsi_ = nullptr;
    platform::ValueLabel* lblZ_ = nullptr;
    QTranslator toolkitGerman_;
    bool toolkitGermanLoaded_ = false;
};

}  // namespace tarvik::ui
