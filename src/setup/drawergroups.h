#pragma once
// The cash drawer controls that the terminal setup window and the back
// office's Cash Drawer Setup window both show: the codes that open drawers A
// and B (how many to send and the codes themselves) and the drawer that opens
// at each hour of the day. Each group shows its part of the terminal's
// settings and puts what is on screen back into them; the windows save the
// settings in one write.

#include "core/terminal_settings.h"

#include <QtWidgets/QWidget>

#include <array>

class QComboBox;
class QLineEdit;

namespace tamzo::setup {

// The label of an hour's list: "12 AM - 1 AM" … "11PM - 12 AM".
QString hourLabel(int hour);

// Sizes the setup screens give their controls so that a finger can use them.
inline constexpr int kControlHeight = 44;

// The 24 hour lists cbo_0 … cbo_23 ("0" drawer A, "1" drawer B), in four rows
// of six hours (morning, late morning, afternoon, evening).
class DrawerHoursGroup : public QWidget {
    Q_OBJECT
public:
    explicit DrawerHoursGroup(QWidget* parent = nullptr);

    // Each list selects the entry equal to its HOUR_ value (drawer A when the
    // value is not 0 or 1).
    void load(const TerminalSettings& settings);
    // HOUR_00 … HOUR_23 := each list's position as text.
    void store(TerminalSettings& settings) const;

private:
    std::array<QComboBox*, 24> cbo{};
};

// "CASH DRAWER A" (cboCashDrawerOneCodes, txtCashDrawerCode_1 … _8) beside
// "CASH DRAWER B" (cboCashDrawerTwoCodes, txtCashDrawerCode_9 … _16).
class DrawerCodesGroup : public QWidget {
    Q_OBJECT
public:
    // enableRule: choosing a count n greys and disables the drawer's boxes
    // beyond the n-th (the Cash Drawer Setup window's behaviour).
    explicit DrawerCodesGroup(bool enableRule, QWidget* parent = nullptr);

    // Each count list selects its _CODES value (entry n - 1; "1" when the value
    // is not 1 to 8), each box shows its code value as stored.
    void load(const TerminalSettings& settings);
    // OPEN_CODE_A_CODES, OPEN_CODE_A_1 … _8, then the same for drawer B; the
    // boxes' texts are kept as typed.
    void store(TerminalSettings& settings) const;

private:
    QComboBox* cboCashDrawerOneCodes = nullptr;
    QComboBox* cboCashDrawerTwoCodes = nullptr;
    // Boxes 1 to 16 (index 0 unused, so that the numbers read as given).
    std::array<QLineEdit*, 17> txtCashDrawerCode{};

    // Disables boxes first … first + 7, then enables first … first + count - 1.
    void applyCount(int first, int count);
    bool enableRule_;
};

}  // namespace tamzo::setup
