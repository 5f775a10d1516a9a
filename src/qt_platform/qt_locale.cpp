/*
 * Formats numbers and reads dates by the system locale, which is asked anew on each call. Dates
 * fall back to day-first patterns when the locale's short format does not fit.
 */
#include "qt_platform/qt_locale.h"

#include <QDate>
#include <QLocale>

namespace jx {

std::string QtLocale::FormatNumber(double value, int decimals, bool grouping) {
    QLocale l = QLocale::system();
    l.setNumberOptions(grouping ? QLocale::DefaultNumberOptions : QLocale::OmitGroupSeparator);
    return l.toString(value, 'f', decimals).toStdString();
}

std::optional<CalendarDate> QtLocale::ParseDate(const std::string& text) {
    const QString t = QString::fromStdString(text).trimmed();
    const QLocale l = QLocale::system();
    QDate d = l.toDate(t, QLocale::ShortFormat);
    // Years written in full, with yyyy in the pattern, are kept as read.
    bool twoDigitYear = l.dateFormat(QLocale::ShortFormat).count('y') == 2;
    if (!d.isValid()) {
        // The program's own group names are dd/mm/yy.
        for (const char* f : {"dd/MM/yy", "d/M/yy"}) {
            d = QDate::fromString(t, QString::fromLatin1(f));
            if (d.isValid()) {
                twoDigitYear = true;
                break;
            }
        }
    }
    if (!d.isValid()) return std::nullopt;
    int year = d.year();
    // Only the last two digits count here: 29 becomes 2029 and 30 becomes 1930.
    if (twoDigitYear) year = year % 100 < 30 ? 2000 + year % 100 : 1900 + year % 100;
    return CalendarDate{year, d.month(), d.day()};
}

}  // namespace jx
