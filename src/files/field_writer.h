#pragma once
// Writing the data files' fields, one value a line, CR LF, Windows-1252, "." decimals.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace jx {

// Real number form: at least one digit each side of ".", at most fourteen decimals, no more
// digits than it takes to read back the same value.
void AppendReal(std::string& out, double v);
// A single-precision value in its shortest exact form, within the same limits.
void AppendSingle(std::string& out, float v);
// Exactly four decimals (time-history values).
void AppendR4(std::string& out, double v);
// The same into p (room for kR4FastBytes) for every value whose digits come exactly from an integer;
// the end of what it wrote, or nullptr when the value needs AppendR4's full conversion.
constexpr std::size_t kR4FastBytes = 24;
char* FormatR4Fast(char* p, double v);
void AppendInt(std::string& out, long long v);

class FieldWriter {
public:
    // Takes each finished piece of the bytes, in order.
    using Sink = std::function<void(std::string_view)>;

    // Collects the whole text in str().
    FieldWriter() = default;
    // Hands the text to `sink` in pieces of about a megabyte, so that a large file is never held
    // whole; str() holds only what is not handed over yet.
    explicit FieldWriter(Sink sink) : sink_(std::move(sink)) {}

    // An item field; a text the item rule would not give back (a comma, leading blanks or a
    // leading double quote) is quoted, its double quotes turned into single ones.
    void Item(std::string_view utf8);
    // A whole-line field; line breaks become blanks.
    void Line(std::string_view utf8);
    // Text of the layout itself (ASCII).
    void Raw(std::string_view text);
    void Int(long long v);
    // " 144 ", "-5 ".
    void Printed(long long v);
    void Real(double v);
    void Single(float v);
    void Bool(bool v) { Raw(v ? "True" : "False"); }
    void Empty() { out_ += "\r\n"; }
    // Starts a line that the caller fills and ends with EndLine.
    std::string& Open() { return out_; }
    void EndLine() { out_ += "\r\n"; }

    std::string& str() { return out_; }
    bool Streams() const { return static_cast<bool>(sink_); }
    // Bytes already in the form to write, taken as they are.
    void Pass(std::string_view bytes);
    // Hands over what was collected once it is worth a write.
    void Spill() {
        if (sink_ && out_.size() >= kPiece) Flush();
    }
    // Hands over the rest.
    void Flush();

private:
    static constexpr std::size_t kPiece = std::size_t{1} << 20;
    void appendText(std::string_view utf8);
    std::string out_;
    Sink sink_;
};

}  // namespace jx
