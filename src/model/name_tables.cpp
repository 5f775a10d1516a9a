/*
 * Looks up display texts in static tables that are built on first use. Each function checks its
 * codes before indexing and returns a reference to a string with static storage, so a caller need
 * not copy it. Codes outside a table give the shared empty string, except that ModeNames falls
 * back to its entry 0 and SensitivityLabels throws.
 */
#include "model/name_tables.h"

#include <array>
#include <stdexcept>

namespace jx {
namespace {
// Needed because the functions return references: one to a temporary string would dangle.
const std::string kEmpty;
}

// The trailing blanks are part of each name, so a comparison with unpadded text fails.
const std::string& ModeNames(int type) {
    static const std::array<std::string, 6> names = {
        "Undefined            ", "Hand-Arm Vibration   ", "Whole Body Vibration ",
        "Single               ", "Custom               ", "VDV                  "};
    return (type >= 1 && type <= 5) ? names[type] : names[0];
}

// Rows follow integration and columns follow parameter, the reverse of the argument order: (2, 3)
// reads table[3][2], "VDV". PmaxPeakLabel relies on column 2 holding "Pmax" in rows 0 to 2.
const std::string& ParameterNames(int parameter, int integration) {
    static const std::string table[4][4] = {
        {"Deq", "Dmax", "Pmax", "Crest Factor"},
        {"Veq", "Vmax", "Pmax", "Crest Factor"},
        {"AEq", "Amax", "Pmax", "Crest Factor"},
        {"AEq", "Peak", "VDV", "Crest Factor"}};
    if (parameter < 0 || parameter > 3 || integration < 0 || integration > 3) return kEmpty;
    return table[integration][parameter];
}

const std::string& UnitLabels(int integration, int unit) {
    static const std::string table[4][3] = {
        {"mm", "mm", "mm"}, {"mms-1", "mms-1", "mms-1"}, {"ms-2", "fts-2", "g"}, {"ms-2", "g", "fts-2"}};
    static const std::string dB = "dB";
    if (integration < 0 || integration > 3) return kEmpty;
    // Units 3 and 4 have no column in the table, so they must be answered before the range check
    // below. Units 1 and 2 swap meaning between the last two rows: (2, 1) is "fts-2", (3, 1) is
    // "g".
    if (unit == 3 || unit == 4) return dB;
    if (unit < 0 || unit > 2) return kEmpty;
    return table[integration][unit];
}

// Codes 2 and 3 share a name, so the text cannot be turned back into its code.
const std::string& IntegrationNames(int integration) {
    static const std::array<std::string, 4> names = {"Displacement", "Velocity", "Acceleration", "Acceleration"};
    return (integration >= 0 && integration <= 3) ? names[integration] : kEmpty;
}

const std::string& FilterNames(int code) {
    static const std::array<std::string, 17> names = {"Wb", "Wc", "Wd", "We", "Wh", "Wj", "Wk", "Wm", "Ws",
                                                      "Fa", "Fb", "Fc", "F1", "Fk", "Wfl", "Wlp", "Whp"};
    return (code >= 0 && code <= 16) ? names[code] : kEmpty;
}

// Labels repeat: codes 0, 3 and 7 all give the same text, so keep the code where it matters.
const std::string& SensitivityLabels(int code) {
    static const std::array<std::string, 11> labels = {
        "10  mV/g", "100 mV/g", "1000 mV/g", "10  mV/g", "100 mV/g", "1  mV/g",
        "4 mV/g",   "10  mV/g", "100 mV/g",  "1000 mV/g", "1000 mV/m/s^2"};
    if (code < 0 || code > 10) throw std::out_of_range("sensitivity code outside the table");
    return labels[code];
}

const std::string& RangeTexts(int row, int column) {
    // Blanks inside the texts are part of them.
    static const std::string t[24][5] = {
        {"66 - 140 dB", "46 - 120 dB", "60 - 131 dB", "", ""},
        {"80 - 154 dB", "60 - 134 dB", "", "", ""},
        {"86 - 160 dB", "66 - 140 dB", "", "", ""},
        {"100- 174 dB", "80 - 154 dB", "", "", ""},
        {"86  - 160 dB", "66 - 140 dB", "80 - 151 dB", "", ""},
        {"100 - 175 dB", "80 - 154 dB", "", "", ""},
        {"106 - 180 dB", "86 - 160 dB", "", "", ""},
        {"120 - 194 dB", "100- 174 dB", "", "", ""},
        {"0.06 -  328 fts-2", "0.006 -  33 fts-2", "0.03 -  115 fts-2", "", ""},
        {"0.30 - 1640 fts-2", "0.03 -  164 fts-2", "", "", ""},
        {"0.60 - 3280 fts-2", "0.06 - 328 fts-2", "", "", ""},
        {"3.00 -16400 fts-2", "0.3 - 1640 fts-2", "", "", ""},
        {"0.020 -  100 ms-2", "0.002 -  10 ms-2", "0.01 -  35 ms-2", "Low", "Low"},
        {"0.10  -  500 ms-2", "0.01  -  50 ms-2", "", "", ""},
        {"0.20  - 1000 ms-2", "0.02  - 100 ms-2", "", "", ""},
        {"1.00  - 5000 ms-2", "0.10  - 500 ms-2", "", "High", "High"},
        {"0.002 -   10 g", "0.0002 -   1 g", "0.001 -   3.5 g", "Low", "Low"},
        {"0.01  -   50 g", "0.001  -   5 g", "", "", ""},
        {"0.02  -  100 g", "0.002  -  10 g", "", "", ""},
        {"0.10  -  500 g", "0.010  -  50 g", "", "High", "High"},
        {"Low", "Low", "Low", "Low", "Low"},
        {"Medium Low", "Medium Low", "", "", ""},
        {"Medium High", "Medium High", "", "", ""},
        {"High", "High", "", "High", "High"}};
    // An empty result does not tell a blank cell from a bad index: (0, 3) and (24, 0) both give
    // one.
    if (row < 0 || row > 23 || column < 0 || column > 4) return kEmpty;
    return t[row][column];
}

}  // namespace jx
