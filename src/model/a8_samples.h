#pragma once
// An A(8) record's time history, numbered from 1 like the other collections. Read from a data file it
// keeps only where its lines stand in the file's bytes, which all records of that read share, and
// parses them when the history is first used: a large archive opens in little more memory than its
// file takes, and a history nobody opens is never built. Downloaded, it keeps the meter's samples
// as received, records of one size, the same way.
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "model/time_history.h"

namespace jx {

class A8Samples {
public:
    // Turns one sample line (or received record) into its sample; it must accept every one handed over.
    using LineParser = A8HistorySample (*)(std::string_view line);

    A8Samples() = default;
    A8Samples(const A8Samples&) = default;
    A8Samples& operator=(const A8Samples&) = default;
    // A history moved from is empty, not a place in bytes it no longer holds.
    A8Samples(A8Samples&& o) noexcept { *this = std::move(o); }
    A8Samples& operator=(A8Samples&& o) noexcept {
        if (this == &o) return *this;
        items_ = std::move(o.items_);
        built_ = o.built_;
        bytes_ = std::move(o.bytes_);
        offset_ = o.offset_;
        length_ = o.length_;
        recordSize_ = o.recordSize_;
        count_ = o.count_;
        parse_ = o.parse_;
        o.items_.clear();
        o.built_ = true;
        o.count_ = 0;
        return *this;
    }

    int Count() const { return built_ ? static_cast<int>(items_.size()) : count_; }
    bool empty() const { return Count() == 0; }
    A8HistorySample& operator()(int i) { return Built().at(check(i)); }
    const A8HistorySample& operator()(int i) const { return Built().at(check(i)); }
    A8HistorySample& Add(A8HistorySample s = A8HistorySample{}) {
        Built().push_back(std::move(s));
        return items_.back();
    }
    void Reserve(std::size_t n) { Built().reserve(n); }
    auto begin() { return Built().begin(); }
    auto end() { return Built().end(); }
    auto begin() const { return Built().begin(); }
    auto end() const { return Built().end(); }
    const std::vector<A8HistorySample>& raw() const { return Built(); }

    // `count` samples, one a line, in bytes[offset, offset + length); the reader has checked each
    // line with `parse` already. Replaces what the history held.
    void SetLines(std::shared_ptr<const std::string> bytes, std::size_t offset, std::size_t length, int count,
                  LineParser parse) {
        items_.clear();
        bytes_ = std::move(bytes);
        offset_ = offset;
        length_ = length;
        count_ = count;
        parse_ = parse;
        recordSize_ = 0;
        built_ = count == 0;
    }
    // `count` records of `size` bytes each from bytes[offset] on (samples as a meter sent them).
    void SetRecords(std::shared_ptr<const std::string> bytes, std::size_t offset, std::size_t size, int count,
                    LineParser parse) {
        SetLines(std::move(bytes), offset, size * static_cast<std::size_t>(count), count, parse);
        recordSize_ = size;
    }
    // Each sample in order, without building the history (a save of a history nobody opened).
    template <class F>
    void ForEach(F&& f) const {
        if (built_) {
            for (const auto& s : items_) f(s);
            return;
        }
        ForEachLine([&](std::string_view line) { f(parse_(line)); });
    }

    // The lines as they stand in the read bytes, line breaks included, while the history is kept as a
    // file's lines; empty once it is built, or when it holds received records.
    std::string_view Lines() const {
        return built_ || recordSize_ != 0 ? std::string_view() : std::string_view(*bytes_).substr(offset_, length_);
    }

    bool operator==(const A8Samples& o) const { return raw() == o.raw(); }

private:
    template <class F>
    void ForEachLine(F&& f) const {
        std::string_view rest(bytes_->data() + offset_, length_);
        if (recordSize_ != 0) {
            for (int k = 0; k < count_; ++k) f(rest.substr(static_cast<std::size_t>(k) * recordSize_, recordSize_));
            return;
        }
        for (int k = 0; k < count_; ++k) {
            const std::size_t lf = rest.find('\n');
            std::string_view line = rest.substr(0, lf);
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            f(line);
            rest.remove_prefix(lf == std::string_view::npos ? rest.size() : lf + 1);
        }
    }
    std::vector<A8HistorySample>& Built() const {
        if (!built_) {
            items_.reserve(static_cast<std::size_t>(count_));
            ForEachLine([&](std::string_view line) { items_.push_back(parse_(line)); });
            bytes_.reset();
            built_ = true;
        }
        return items_;
    }
    std::size_t check(int i) const {
        if (i < 1 || i > Count()) throw std::out_of_range("collection index out of range");
        return static_cast<std::size_t>(i - 1);
    }

    // Built on first use; until then the lines' place in the shared bytes.
    mutable std::vector<A8HistorySample> items_;
    mutable bool built_ = true;
    mutable std::shared_ptr<const std::string> bytes_;
    std::size_t offset_ = 0, length_ = 0;
    std::size_t recordSize_ = 0;  // 0: lines
    int count_ = 0;
    LineParser parse_ = nullptr;
};

}  // namespace jx
