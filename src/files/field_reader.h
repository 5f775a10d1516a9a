#pragma once
// Reading the data files' fields: item fields, whole-line fields and the number rule.
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>

namespace jx {

// A field that is missing or that a conversion cannot take; ends the read.
struct FieldReadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Leading blanks skipped, optional sign, digits, an optional "." and digits; the first other
// character ends the number; text without a number gives 0.
double NumberRule(std::string_view text);
// The whole text (blanks around it aside) is a number by the number rule.
bool IsNumericText(std::string_view text);
// Image names keep only their file-name part, so a file cannot point outside the image folder.
std::string FileNamePart(const std::string& path);

class FieldReader {
public:
    explicit FieldReader(std::string_view bytes) : data_(bytes) {}

    bool AtEnd() const { return pos_ >= data_.size(); }
    std::size_t Remaining() const { return AtEnd() ? 0 : data_.size() - pos_; }
    // Where the next field starts, counted from the start of the bytes.
    std::size_t Position() const { return pos_; }
    // Where the last field asked for starts: the place to name when its conversion fails.
    std::size_t FieldStart() const { return fieldStart_; }
    // The bytes from the next field on, and a step over the first n of them.
    std::string_view Rest() const { return AtEnd() ? std::string_view() : data_.substr(pos_); }
    void Skip(std::size_t n) { pos_ += n; }
    // Item rule, in the file's code page.
    std::string_view RawItem();
    // Whole line, in the file's code page.
    std::string_view RawLine();
    std::string Item();
    std::string Line();
    void SkipItems(int n) {
        for (int k = 0; k < n; ++k) RawItem();
    }

    double Real() { return NumberRule(RawItem()); }
    float Single() { return static_cast<float>(Real()); }
    // An integer field converted to the member's width, rounded to the nearest whole number.
    template <class T>
    T Int() {
        return ToInt<T>(Real());
    }
    // A count of blocks or samples that follow.
    int Count() {
        const int n = Int<int>();
        if (n < 0) throw FieldReadError("negative count");
        return n;
    }

    template <class T>
    static T ToInt(double v) {
        const double r = std::nearbyint(v);
        if (!(r >= static_cast<double>(std::numeric_limits<T>::min()) &&
              r <= static_cast<double>(std::numeric_limits<T>::max())))
            throw FieldReadError("overflow");
        return static_cast<T>(r);
    }

private:
    // End of the current line's content (before CR LF) and the start of the next line.
    void lineBounds(std::size_t& contentEnd, std::size_t& next) const;

    std::string_view data_;
    std::size_t pos_ = 0;
    std::size_t fieldStart_ = 0;
};

}  // namespace jx
