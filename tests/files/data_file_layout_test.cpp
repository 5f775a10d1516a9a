// The two data-file layouts: round trips and the edge cases of writing and reading them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <clocale>
#include <limits>
#include <random>
#include <sstream>

#include "files/data_file_io.h"
#include "files/field_reader.h"
#include "files/field_writer.h"
#include "files/shared_blocks.h"
#include "support/folder_fixture.h"
#include "support/test_folder.h"

namespace jx {
namespace {

namespace fs = std::filesystem;
using test::ExpectSameFolder;
using test::MakeA8Folder;
using test::MakeLinearFolder;

// Splits text at CR LF and leaves the terminators out. A final CR LF adds no empty entry, because
// the loop stops once start reaches the end: "a\r\n\r\n" gives {"a", ""}. Text after the last CR
// LF fails the expectation and is left out of the result.
std::vector<std::string> Lines(const std::string& bytes) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const auto e = bytes.find("\r\n", start);
        EXPECT_NE(e, std::string::npos) << "every line ends with CR LF";
        // EXPECT_NE does not stop the function, so the break is needed: npos + 2 wraps round to 1,
        // and the loop would start over from there without end.
        if (e == std::string::npos) break;
        out.push_back(bytes.substr(start, e - start));
        start = e + 2;
    }
    return out;
}

// The first line where two files differ, so a failure names it.
void ExpectSameBytes(const std::string& a, const std::string& b) {
    const auto la = Lines(a), lb = Lines(b);
    // ASSERT_EQ in a helper returns from the helper alone; the calling test goes on after a
    // mismatch and is merely marked as failed.
    for (std::size_t i = 0; i < std::min(la.size(), lb.size()); ++i)
        ASSERT_EQ(la[i], lb[i]) << "first difference at line " << i + 1;
    ASSERT_EQ(la.size(), lb.size());
    // Compares the raw bytes as well, since the split lines say nothing about a remainder that has
    // no line end.
    EXPECT_EQ(a, b);
}

// Both kinds of file get the same File_Name. The linear tests do not look at it, but the A(8)
// writer puts it on a line of its own, which A8FieldsAsWritten expects to find at index 6.
std::shared_ptr<DataFile> NewFile(bool quadrix) {
    auto f = std::make_shared<DataFile>();
    f->IsQuadrix = quadrix;
    f->File_Name = "/data/site.cd8";
    return f;
}

TEST(DataFileLayout, LinearRoundTripGivesEqualFoldersAndIdenticalBytes) {
    for (const bool oldStyle : {false, true}) {
        SCOPED_TRACE(oldStyle ? ".cd3" : ".cd5");
        auto file = NewFile(false);
        auto a = MakeLinearFolder(file, "Site, north", oldStyle);
        auto b = MakeLinearFolder(file, "Site south", oldStyle);
        const std::string bytes = WriteLinearLayout({a.get(), b.get()}, "Employee", oldStyle);
        // A separate DataFile for reading lets the check on File below tell whether folders are
        // attached to the object handed to the reader or to the one they were built with.
        auto readFile = NewFile(false);
        const FolderReadResult r = ReadLinearLayout(bytes, readFile, oldStyle);
        ASSERT_TRUE(r.complete);
        ASSERT_EQ(r.folders.size(), 2u);
        ExpectSameFolder(*a, *r.folders[0]);
        ExpectSameFolder(*b, *r.folders[1]);
        EXPECT_EQ(r.folders[0]->File, readFile);
        // Saving what was read catches differences that ExpectSameFolder does not compare but that
        // still reach the disk.
        ExpectSameBytes(bytes, WriteLinearLayout({r.folders[0].get(), r.folders[1].get()}, "Employee", oldStyle));
    }
}

TEST(DataFileLayout, A8RoundTripGivesEqualFoldersAndIdenticalBytes) {
    auto file = NewFile(true);
    // The A(8) layout has a DataSaved line that is written from the DataFile and not from a
    // folder. The second save below uses readFile, so its bytes match only if readFile holds true
    // by then too.
    file->DataSaved = true;
    auto a = MakeA8Folder(file, "Quarry");
    auto b = MakeA8Folder(file, "Quarry, day 2");
    const std::string bytes = WriteA8Layout({a.get(), b.get()}, *file, "Tool");
    auto readFile = NewFile(true);
    const FolderReadResult r = ReadA8Layout(bytes, readFile);
    ASSERT_TRUE(r.complete);
    ASSERT_EQ(r.folders.size(), 2u);
    ExpectSameFolder(*a, *r.folders[0]);
    ExpectSameFolder(*b, *r.folders[1]);
    ExpectSameBytes(bytes, WriteA8Layout({r.folders[0].get(), r.folders[1].get()}, *readFile, "Tool"));
}

TEST(DataFileLayout, TextsAreWindows1252OnDisk) {
    auto file = NewFile(false);
    auto f = MakeLinearFolder(file, "Zürich €");
    const std::string bytes = WriteLinearLayout({f.get()}, "Employee", false);
    // In memory the texts are UTF-8, where ü takes two bytes and € three; in Windows-1252 each is
    // a single byte, FC and 80. The CR LF in the pattern shows that nothing follows the name on
    // its line.
    EXPECT_NE(bytes.find("Z\xFCrich \x80\r\n"), std::string::npos);
    EXPECT_EQ(ReadLinearLayout(bytes, file, false).folders.at(0)->Name, "Zürich €");
}

TEST(DataFileLayout, NumberForms) {
    struct Case {
        double v;
        const char* real;
        const char* r4;
    };
    // The expected texts fix the rules of both forms. AppendReal keeps at least one decimal (2
    // gives "2.0") and hides binary noise, so 0.1 + 0.2, which is 0.30000000000000004 as a double,
    // gives "0.3". AppendR4 has exactly four decimals. A negative value that rounds to zero loses
    // its minus sign in both.
    const Case cases[] = {{2, "2.0", "2.0000"},
                          {0.000123, "0.000123", "0.0001"},
                          {-17.25, "-17.25", "-17.2500"},
                          {0.1 + 0.2, "0.3", "0.3000"},
                          {1e-15, "0.0", "0.0000"},
                          {-1e-15, "0.0", "0.0000"},
                          {123456789012.5, "123456789012.5", "123456789012.5000"}};
    // A decimal-comma locale must change nothing.
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // The pointer from setlocale may refer to storage that the next setlocale call overwrites, so
    // the name is copied before the locale is switched.
    const std::string saved = previous ? previous : "C";
    // Where this locale is not installed, setlocale returns null and leaves the current one in
    // place; the cases then run under that one.
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    for (const Case& c : cases) {
        std::string real, r4;
        AppendReal(real, c.v);
        AppendR4(r4, c.v);
        EXPECT_EQ(real, c.real) << c.v;
        EXPECT_EQ(r4, c.r4) << c.v;
    }
    std::string single;
    // 0.1f widened to double is about 0.100000001; the single-precision form must stop at the
    // digits a float can hold.
    AppendSingle(single, 0.1f);
    EXPECT_EQ(single, "0.1");
    // The locale belongs to the whole process, so it is put back for the tests that follow. The
    // checks above are EXPECT and not ASSERT, which means a failed one cannot leave the function
    // before this line.
    std::setlocale(LC_ALL, saved.c_str());

    FieldWriter w;
    // Printed puts a blank where the sign would stand and another after the number, so 144 takes
    // five characters and -1 three.
    w.Printed(144);
    w.Printed(-1);
    EXPECT_EQ(w.str(), " 144 \r\n-1 \r\n");
}

// A minimal linear file around one record, so single fields can be edited by line.
std::vector<std::string> OneRecordLines(const std::function<void(Folder&, MeasurementData&)>& edit = {}) {
    // Builds the record first and applies `edit` last, so an edit can override the values set
    // here. With no edit the result is the base file whose lines other tests replace one at a
    // time.
    auto file = NewFile(false);
    Folder f;
    f.GroupBy = "Employee";
    f.Name = "F";
    auto& g = f.Groups.Add();
    g.Name = "Group";
    // Type 1 is hand-arm. The group and its record carry the type separately, so both are set.
    g.iMeasurementType = 1;
    auto& m = g.Measurements.Add(std::make_unique<MeasurementData>());
    m.iMeasurementType = 1;
    m.Include = "Y";
    m.UserRecord = "Record";
    m.Employee = "Employee";
    m.Tool = "Tool";
    m.Location = "Location";
    // AsLinear gives a pointer to the MeasurementData behind the record, which the edit needs for
    // fields such as TimeHistory. A null result would end the program here, as a bare throw with
    // no exception in flight calls std::terminate.
    if (edit) edit(f, AsLinear(&m) ? *AsLinear(&m) : throw);
    return Lines(WriteLinearLayout({&f}, "Employee", false));
}

// The reverse of Lines: every entry gets its CR LF back, the last one included, so
// Join(Lines(text)) gives back a text whose lines all end that way.
std::string Join(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\r\n";
    return s;
}

// Line numbers (0-based) of the one-record file: header, 9 folder lines, location count 0,
// group count, group block of 5 lines, then the record.
constexpr int kGroupName = 12, kCount = 15, kTypeCode = 16, kRecord = 17;

TEST(DataFileLayout, LinearFieldsAsWritten) {
    const auto lines = OneRecordLines([](Folder&, MeasurementData& m) {
        // Each value is picked for the form it takes on disk: a Printed integer, two reals, an
        // empty text, a text with a comma, a text with a line break and a period packed into one
        // item.
        m.HistoryLength = 144;
        m.ValueX = 2;
        m.ValueY = 0.000123;
        m.Employee = "";
        m.Tool = "a,b";
        m.Note = "two\r\nlines";
        m.MeasurePeriod.Hour = 1;
        m.MeasurePeriod.Minute = 15;
        m.MeasurePeriod.Second = 30;
    });
    EXPECT_EQ(lines[0], "1/Employee");
    // The index follows from one header line, nine folder lines and the two counts: 1 + 9 + 1 + 1
    // = 12. Adding a location to the folder would shift it.
    EXPECT_EQ(lines[kGroupName], "Group");
    EXPECT_EQ(lines[kTypeCode], "1");  // type code of a hand-arm group
    EXPECT_EQ(lines[kRecord + 7], "2.0");
    EXPECT_EQ(lines[kRecord + 9], "0.000123");
    // Hour, minute and second are packed as two digits each, so 1, 15 and 30 become 01 15 30.
    EXPECT_EQ(lines[kRecord + 15], "011530");
    EXPECT_EQ(lines[kRecord + 16], " 144 ");
    // The three VDV values share one line, divided by slashes; LinearReaderRules covers what the
    // reader makes of damaged ones.
    EXPECT_EQ(lines[kRecord + 17], "0.0/0.0/0.0");
    // A CR LF inside a text becomes one blank. Left as it was, it would split the field in two and
    // move every later field down by a line.
    EXPECT_EQ(lines[kRecord + 18], "two lines");
    EXPECT_EQ(lines[kRecord + 22], "");         // UserRecord "Record"
    EXPECT_EQ(lines[kRecord + 23], "");         // Employee ""
    EXPECT_EQ(lines[kRecord + 24], "\"a,b\"");  // a comma is quoted
    // These nine lines hold the time history when there is one, one line per channel, right after
    // the sample count at kRecord + 57. With no samples each holds the placeholder instead, so the
    // record keeps its length.
    for (int k = 58; k < 67; ++k) EXPECT_EQ(lines[kRecord + k], "TBA");
    EXPECT_EQ(lines.back(), "0");  // octave count

    auto file = NewFile(false);
    const auto r = ReadLinearLayout(Join(lines), file, false);
    ASSERT_TRUE(r.complete);
    const auto& m = r.folders[0]->Groups(1).Measurements(1);
    EXPECT_EQ(m.UserRecord, "Record");
    // The record was written with an empty Employee. An empty line stands for the field's own
    // word, so an empty text and the word itself cannot be told apart after a save.
    EXPECT_EQ(m.Employee, "Employee");
    EXPECT_EQ(m.Tool, "a,b");
    EXPECT_EQ(m.HistoryLength, 144);
}

TEST(DataFileLayout, LinearReaderRules) {
    auto lines = OneRecordLines();
    // `line` is a 0-based index into the one-record file and `text` replaces that line as it
    // stands, without the quoting a writer would add. `check` then sees the folder that was read.
    struct Case {
        const char* what;
        int line;
        std::string text;
        std::function<void(const Folder&)> check;
    };
    const Case cases[] = {
        {"an item's leading blanks are dropped", kRecord + 68, "   KT4410", [](const Folder& f) {
             EXPECT_EQ(f.Groups(1).Measurements(1).Instrument, "KT4410");
         }},
        {"a quoted item loses the quotes", kRecord + 68, "\"  KT, 4410\"", [](const Folder& f) {
             // Quotes protect both the comma and the leading blanks, which an unquoted item would
             // lose.
             EXPECT_EQ(f.Groups(1).Measurements(1).Instrument, "  KT, 4410");
         }},
        {"Image TBA is none", kRecord + 70, "TBA", [](const Folder& f) {
             EXPECT_EQ(f.Groups(1).Measurements(1).Image, "");
         }},
        {"Image keeps its file name only", kRecord + 70, "..\\..\\etc/passwd", [](const Folder& f) {
             // Backslash and slash both count as separators, whatever the platform, so only
             // "passwd" is left of the mixed path.
             EXPECT_EQ(f.Groups(1).Measurements(1).Image, "passwd");
         }},
        {"a period of other length is zero", kRecord + 15, "11530", [](const Folder& f) {
             // Five digits are not taken as 1:15:30 with a missing zero. Longer items are a
             // different matter: LongMeasuringPeriodsKeepTheirHours reads seven digits and more.
             EXPECT_EQ(AsLinear(&f.Groups(1).Measurements(1))->MeasurePeriod, MeterTime{});
         }},
        {"VDV with a non-numeric first part is zero", kRecord + 17, "x/2/3", [](const Folder& f) {
             // The Y part is a valid 2, yet it is not taken: a bad first part voids the whole
             // line.
             EXPECT_EQ(AsLinear(&f.Groups(1).Measurements(1))->ValueY175, 0);
         }},
        {"VDV of two parts leaves the values", kRecord + 17, "1/2", [](const Folder& f) {
             // With two parts none is assigned, not even X, whose own part is a valid 1.
             EXPECT_EQ(AsLinear(&f.Groups(1).Measurements(1))->ValueX175, 0);
         }},
        {"VDV of three parts", kRecord + 17, "1.5/2/3", [](const Folder& f) {
             EXPECT_EQ(AsLinear(&f.Groups(1).Measurements(1))->ValueZ175, 3);
         }},
        {"an integer is rounded", kRecord + 2, "9.6", [](const Folder& f) {
             // 9.6 becomes 10, where cutting off the decimals would give 9.
             EXPECT_EQ(f.Groups(1).Measurements(1).StartTime.Hour, 10);
         }},
        {"type code 3 is whole-body", kTypeCode, "3", [](const Folder& f) {
             // The file's type codes differ from the types in memory: 1 is type 1, 3 is type 2 and
             // 4 is type 3. The record takes its type from the group's code, as the next check
             // shows.
             EXPECT_EQ(f.Groups(1).iMeasurementType, 2);
             EXPECT_EQ(f.Groups(1).Measurements(1).iMeasurementType, 2);
         }},
        {"type code 4 is single axis", kTypeCode, "4", [](const Folder& f) {
             EXPECT_EQ(f.Groups(1).iMeasurementType, 3);
         }},
        {"an unknown type code is hand-arm", kTypeCode, "9", [](const Folder& f) {
             EXPECT_EQ(f.Groups(1).iMeasurementType, 1);
         }},
        {"Metric sets the group's integration", kRecord + 28, "2", [](const Folder& f) {
             // The line edited belongs to the record, but its value is passed up to the group that
             // holds it.
             EXPECT_EQ(f.Groups(1).iIntegration, 2);
         }},
        {"an empty group name is the GroupBy word", kGroupName, "", [](const Folder& f) {
             // The word comes from the header line "1/Employee".
             EXPECT_EQ(f.Groups(1).Name, "Employee");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case edits a fresh copy, so no edit carries over into the next case.
        auto edited = lines;
        edited[static_cast<std::size_t>(c.line)] = c.text;
        auto file = NewFile(false);
        const auto r = ReadLinearLayout(Join(edited), file, false);
        // All these edits are values the reader puts up with. The ones that end the read are in
        // BrokenFilesEndTheReadKeepingCompleteFolders.
        ASSERT_TRUE(r.complete);
        c.check(*r.folders.at(0));
    }
}

TEST(DataFileLayout, LinearTimeHistoryLinesOfNAndNPlusOneParts) {
    auto lines = OneRecordLines([](Folder&, MeasurementData& m) {
        for (int s = 0; s < 2; ++s) m.TimeHistory.Add(HistorySample{});
    });
    EXPECT_EQ(lines[kRecord + 57], "2");
    // Each history line holds one channel for all samples, so two samples give two parts. The A(8)
    // layout goes the other way, with one line per sample.
    EXPECT_EQ(lines[kRecord + 58], "0.0000/0.0000");
    lines[kRecord + 58] = "1.5/2.5";           // N parts: samples 1..N
    // Three parts for two samples: the 99 is dropped and 3.5 and 4.5 go to samples 1 and 2. The
    // comma in "3,5" is read as a decimal point.
    lines[kRecord + 59] = "99/3,5/4.5";        // N + 1 parts, decimal commas: part 0 is skipped
    lines[kRecord + 60] = "TBA";               // too few parts
    auto file = NewFile(false);
    auto r = ReadLinearLayout(Join(lines), file, false);
    EXPECT_FALSE(r.complete) << "a line shorter than its count ends the read";
    // Two parts match the count of 2 again. The six history lines after this one still hold the
    // writer's zeros, so the read can finish.
    lines[kRecord + 60] = "0/0";
    r = ReadLinearLayout(Join(lines), file, false);
    ASSERT_TRUE(r.complete);
    // The reference points into the folder owned by r, so r must not be assigned again while th is
    // in use.
    const auto& th = AsLinear(&r.folders[0]->Groups(1).Measurements(1))->TimeHistory;
    ASSERT_EQ(th.Count(), 2);
    EXPECT_EQ(th(1).AEqAverageX, 1.5f);
    EXPECT_EQ(th(2).AEqAverageX, 2.5f);
    EXPECT_EQ(th(1).AEqAverageY, 3.5f);
    EXPECT_EQ(th(2).AEqAverageY, 4.5f);
}

TEST(DataFileLayout, LegacyHeaderAndLayout) {
    // Oldest form: the header is the folder count alone.
    auto lines = OneRecordLines();
    // With no slash there is no grouping word to read, and the reader falls back to "Employee".
    // The group name is emptied as well, to show that unnamed groups get the fallback too.
    lines[0] = "1";
    lines[kGroupName] = "";
    auto file = NewFile(false);
    auto r = ReadLinearLayout(Join(lines), file, false);
    ASSERT_TRUE(r.complete);
    EXPECT_EQ(r.folders[0]->GroupBy, "Employee");
    EXPECT_EQ(r.folders[0]->Groups(1).Name, "Employee");

    // A .cd3 file: records with Units 2, Metric 0, no instrument fields and no time history.
    auto f = MakeLinearFolder(file, "Legacy");
    // The folder is written in the old form whatever its records hold, so the fixed values checked
    // below come from the reader and not from the file.
    const std::string cd3 = WriteLinearLayout({f.get()}, "Employee", true);
    r = ReadLinearLayout(cd3, file, true);
    ASSERT_TRUE(r.complete);
    const auto* m = AsLinear(&r.folders[0]->Groups(2).Measurements(1));
    EXPECT_EQ(m->Units, 2);
    EXPECT_EQ(m->Metric, 0);
    EXPECT_EQ(m->Instrument, "");
    EXPECT_EQ(m->SerialNumber, "");
    EXPECT_EQ(m->TimeHistory.Count(), 0);
    EXPECT_EQ(m->Employee, "Employee");
    // Units, Metric and the instrument fields were replaced by fixed values while reading, so
    // equal bytes show that the old form does not store them.
    EXPECT_EQ(cd3, WriteLinearLayout({r.folders[0].get()}, "Employee", true));

    // For writing, the last extension decides between the linear forms, so old.cd3.cd5 is the
    // newer one. A second argument of true gives the A(8) layout whatever the name says.
    EXPECT_EQ(LayoutForWriting("/x/old.cd3", false), DataLayout::OldLinear);
    EXPECT_EQ(LayoutForWriting("/x/old.cd3.cd5", false), DataLayout::Linear);
    EXPECT_EQ(LayoutForWriting("/x/old.cd3", true), DataLayout::A8);
    // The extension is matched with its case, so .CD5 is no known layout. For reading, a .cd8
    // earlier in the name wins over a .cd5 at its end.
    EXPECT_EQ(LayoutForReading("/x/a.CD5"), DataLayout::None);
    EXPECT_EQ(LayoutForReading("/x/a.cd8.cd5"), DataLayout::A8);
}

// The linear reader keeps the number an octave name starts with, in plain decimal digits:
// a name read back must read back the same again.
TEST(DataFileLayout, LinearOctaveNamesKeepTheirLeadingNumber) {
    // 100000 and 2500000 would turn into exponent form under a default stream or %g, and reading
    // that back could give another name. A name that does not start with a number becomes "0".
    const std::pair<const char*, const char*> cases[] = {
        {"100000", "100000"}, {"2500000 Hz", "2500000"}, {"12.50", "12.5"}, {"Snap 3", "0"}, {"7", "7"}};
    auto file = NewFile(false);
    Folder f;
    f.GroupBy = "Employee";
    for (const auto& c : cases) f.Octaves->Add().Name = c.first;
    auto r = ReadLinearLayout(WriteLinearLayout({&f}, "Employee", false), file, false);
    ASSERT_TRUE(r.complete);
    auto again = ReadLinearLayout(WriteLinearLayout({r.folders[0].get()}, "Employee", false), file, false);
    ASSERT_TRUE(again.complete);
    // The project's lists count from 1, the array of cases from 0, hence the k - 1.
    for (int k = 1; k <= static_cast<int>(std::size(cases)); ++k) {
        EXPECT_EQ((*r.folders[0]->Octaves)(k).Name, cases[k - 1].second) << cases[k - 1].first;
        EXPECT_EQ((*again.folders[0]->Octaves)(k).Name, cases[k - 1].second) << cases[k - 1].first;
    }
}

TEST(DataFileLayout, DeletedLocationsAndGroupsAreLeftOut) {
    auto file = NewFile(false);
    auto f = MakeLinearFolder(file, "F");
    f->Groups(2).Delete = "D";
    const auto lines = Lines(WriteLinearLayout({f.get()}, "Employee", false));
    // Index 10 is the location count, after the header and nine folder lines. It must be the
    // number of locations written and not the number held, or the reader would take later lines
    // for locations.
    EXPECT_EQ(lines[10], "2") << "three locations, the middle one marked D";
    const auto r = ReadLinearLayout(Join(lines), file, false);
    ASSERT_TRUE(r.complete);
    EXPECT_EQ(r.folders[0]->Locations->Count(), 2);
    // The third location moves up to place 2, as the file keeps no gap for the one left out.
    EXPECT_EQ((*r.folders[0]->Locations)(2).Name, "Pump hall 3");
    EXPECT_EQ(r.folders[0]->Groups.Count(), f->Groups.Count() - 1);
}

TEST(DataFileLayout, BrokenFilesEndTheReadKeepingCompleteFolders) {
    auto file = NewFile(false);
    auto a = MakeLinearFolder(file, "First");
    auto b = MakeLinearFolder(file, "Second");
    const std::string bytes = WriteLinearLayout({a.get(), b.get()}, "Employee", false);
    // Cut inside the second folder.
    auto r = ReadLinearLayout(bytes.substr(0, bytes.size() * 3 / 4), file, false);
    EXPECT_FALSE(r.complete);
    ASSERT_EQ(r.folders.size(), 1u);
    EXPECT_EQ(r.folders[0]->Name, "First");

    // Counts far beyond the file must not be taken as sizes.
    auto lines = OneRecordLines([](Folder&, MeasurementData& m) { m.TimeHistory.Add(HistorySample{}); });
    // A count is only a claim until the lines behind it have been read. Reserving memory for two
    // thousand million samples would exhaust the machine before the read could fail.
    lines[kRecord + 57] = "2000000000";
    EXPECT_FALSE(ReadLinearLayout(Join(lines), file, false).complete);
    lines = OneRecordLines();
    lines[0] = "2000000000/Employee";
    r = ReadLinearLayout(Join(lines), file, false);
    EXPECT_FALSE(r.complete);
    // The header claims far more folders than there are. The one that is there was read to its
    // end, so it is kept although the read as a whole is incomplete.
    EXPECT_EQ(r.folders.size(), 1u);
    lines = OneRecordLines();
    lines[kCount] = "2000000000";
    EXPECT_FALSE(ReadLinearLayout(Join(lines), file, false).complete);
    lines = OneRecordLines();
    // A negative count must be refused before it is turned into an unsigned size, where -1 would
    // become the largest value there is.
    lines[kCount] = "-1";
    EXPECT_FALSE(ReadLinearLayout(Join(lines), file, false).complete);
    lines = OneRecordLines();
    lines[4] = "99999";  // InsType does not fit its 16 bits
    EXPECT_FALSE(ReadLinearLayout(Join(lines), file, false).complete);
    // An empty text has no header line, so it is an incomplete file and not a file with no
    // folders.
    EXPECT_FALSE(ReadLinearLayout("", file, false).complete);
}

// --- A(8) layout -----------------------------------------------------------------------------

struct A8File {
    // The writer takes some lines from this DataFile, and Read hands the same object to the
    // reader, so a test has one place to set values such as DataSaved.
    std::shared_ptr<DataFile> file = NewFile(true);
    Folder folder;
    A8File() {
        folder.IsQuadrix = true;
        folder.GroupBy = "Tool";
        folder.Name = "Q";
    }
    // Appends a group with records numbered from 1, and the tests set what they need through the
    // reference it returns. No locations or octaves are added, and the kA8 line offsets below
    // depend on the missing locations.
    Group& AddGroup(const std::string& name, int type, int records) {
        auto& g = folder.Groups.Add();
        g.Name = name;
        g.iMeasurementType = static_cast<int16_t>(type);
        g.IsQuadrix = true;
        for (int k = 1; k <= records; ++k) {
            // The records have to be made as A8MeasurementData, since AsA8 is what the tests use
            // to reach the history and the other A(8) fields.
            auto& m = g.Measurements.Add(std::make_unique<A8MeasurementData>());
            m.Include = "Y";
            m.Number = k;
            m.iMeasurementType = static_cast<int16_t>(type);
            // Start hours differ within a block but begin again at 1 in the next, so
            // A8BlocksOfOneNameAndTypeMerge sets its own hours for the later blocks.
            m.StartTime.Hour = k;
            m.UserRecord = "Record";
            m.Employee = "Employee";
            m.Tool = "Tool";
            m.Location = "Location";
        }
        return g;
    }
    // "Tool" becomes the header's grouping word, so a group called "Tool" is written with an empty
    // name line.
    std::string Bytes() { return WriteA8Layout({&folder}, *file, "Tool"); }
    FolderReadResult Read() { return ReadA8Layout(Bytes(), file); }
};

// First line of a group block: header, 13 folder lines, location count, group count.
constexpr int kA8Group = 16;
// Ten lines make up the group block before its first record, so the first record starts at 16 + 10
// = 26. This holds for the first record of the first group alone.
constexpr int kA8Record = kA8Group + 10;

TEST(DataFileLayout, A8FieldsAsWritten) {
    A8File f;
    auto& g = f.AddGroup("Tool", 1, 1);
    auto* m = AsA8(&g.Measurements(1));
    for (int s = 0; s < 3; ++s) m->TimeHistory.Add(A8HistorySample{});
    // Two fields of the first sample are set so that its line differs from the zero line before
    // it. The direction shows up as the twelfth part, the overload marks as parts 19 to 21.
    m->TimeHistory(1).DominantAxisDirection = 2;
    m->TimeHistory(1).Overload = {"Y", "N", "N"};
    f.file->DataSaved = false;
    f.folder.bViewAllModes = true;
    const auto lines = Lines(f.Bytes());
    EXPECT_EQ(lines[0], "1/Tool");
    EXPECT_EQ(lines[5], "False");  // DataSaved
    EXPECT_EQ(lines[6], "/data/site.cd8");
    EXPECT_EQ(lines[7], "True");   // bViewAllModes
    EXPECT_EQ(lines[kA8Group], "");    // the GroupBy word
    // The group line and the record line use opposite codes: hand-arm is 1 on the group and 0 on
    // the record, while whole-body is 0 on the group and 1 on the record.
    EXPECT_EQ(lines[kA8Group + 3], "1");  // hand-arm group
    EXPECT_EQ(lines[kA8Group + 8], "");
    EXPECT_EQ(lines[kA8Group + 9], "");
    EXPECT_EQ(lines[kA8Record + 8], "0");  // hand-arm record
    EXPECT_EQ(lines[kA8Record + 96], "3");
    // A record with a history gets one extra line of zeros before its samples, so the first sample
    // is at kA8Record + 117. The sample count at kA8Record + 96 leaves that line out: it says 3,
    // though four lines follow.
    EXPECT_EQ(lines[kA8Record + 116], "0.0000/0.0000/0.0000/0.0000/0.0000/0.0000/0.0000/0.0000/0.0000/0.0000/"
                                       "0.0000/0.0000/0.0000/0.0000/0.0000/0.0000/0.0000/0.0000//////");
    EXPECT_EQ(lines[kA8Record + 117], "0.0000/0.0000/0.0000/0.0000/0.0000/0.0000/0.0000/0.0000/0.0000/0.0000/"
                                       "0.0000/2.0000/0.0000/0.0000/0.0000/0.0000/0.0000/0.0000/Y/N/N///");
    EXPECT_EQ(static_cast<int>(lines.size()), kA8Record + 116 + 4 + 1) << "zero line, three samples, octave count";
    EXPECT_EQ(lines.back(), "0");

    const auto r = ReadA8Layout(f.Bytes(), f.file);
    ASSERT_TRUE(r.complete);
    // The flag was written as True, yet the folder read back has it off: the line is in the file
    // but does not set the field.
    EXPECT_FALSE(r.folders[0]->bViewAllModes);
    EXPECT_EQ(AsA8(&r.folders[0]->Groups(1).Measurements(1))->TimeHistory, m->TimeHistory)
        << "the zero line is not a sample";
}

// A folder's own GroupBy line is its grouping; the header's word names the unnamed groups.
TEST(DataFileLayout, A8FolderGroupByComesFromItsOwnLine) {
    A8File f;
    f.AddGroup("Tool", 1, 1);
    auto lines = Lines(f.Bytes());
    ASSERT_EQ(lines[4], "Tool");
    // Only the folder's own line changes and the header still says "Tool", so the two words can be
    // told apart in what is read.
    lines[4] = "Location";
    const auto r = ReadA8Layout(Join(lines), f.file);
    ASSERT_TRUE(r.complete);
    EXPECT_EQ(r.folders[0]->GroupBy, "Location");
    EXPECT_EQ(r.folders[0]->Groups(1).Name, "Tool");
}

TEST(DataFileLayout, A8RecordsWithoutHistoryAndExcludedRecords) {
    A8File f;
    f.AddGroup("Tool", 2, 1).Measurements(1).Include = "N";
    const auto lines = Lines(f.Bytes());
    EXPECT_EQ(lines[kA8Group + 3], "0");  // whole-body group
    EXPECT_EQ(lines[kA8Record + 8], "1");
    EXPECT_EQ(lines[kA8Record + 96], "0");
    // A record without samples takes exactly 116 lines, with no zero line. The one line more is
    // the octave count.
    EXPECT_EQ(static_cast<int>(lines.size()), kA8Record + 116 + 1);
    const auto r = f.Read();
    ASSERT_TRUE(r.complete);
    EXPECT_EQ(r.folders[0]->Groups(1).iMeasurementType, 2);
    // The excluded record is written like the others and comes back as included.
    EXPECT_EQ(r.folders[0]->Groups(1).Measurements(1).Include, "Y") << "the layout stores no exclusion";
    EXPECT_EQ(AsA8(&r.folders[0]->Groups(1).Measurements(1))->TimeHistory.Count(), 0);
}

TEST(DataFileLayout, A8SampleLineMixesIntegerAndFullConversions) {
    A8File f;
    auto* m = AsA8(&f.AddGroup("Tool", 1, 1).Measurements(1));
    A8HistorySample h;
    // 1.03125 is exact in binary, so times 10000 it is exactly 10312.5. The expected 1.0312 is
    // that half rounded to the even digit; rounding halves up would give 1.0313.
    h.AEq = {1.5, 1.03125, -2.25};  // 1.03125 is a half at the fourth decimal: the full conversion's
    // 1e20 times 10000 is 1e24, while a signed 64-bit integer ends near 9.2e18.
    h.Peak = {1e20, -0.00004, 7};   // 1e20 is beyond the integer path; -0.00004 rounds to an unsigned 0
    m->TimeHistory.Add(h);
    const auto lines = Lines(f.Bytes());
    // 66 characters cover the six values set above and stop inside the seventh, so the remaining
    // fields play no part in this check.
    EXPECT_EQ(lines[kA8Record + 117].substr(0, 66),
              "1.5000/1.0312/-2.2500/100000000000000000000.0000/0.0000/7.0000/0.0");
}

TEST(DataFileLayout, A8HistoriesKeptAsLinesReadAndWriteAsParsedOnes) {
    A8File f;
    auto* m = AsA8(&f.AddGroup("Tool", 1, 1).Measurements(1));
    for (int s = 0; s < 4; ++s) {
        A8HistorySample h;
        // The values change with s, so a sample returned from the wrong place or in the wrong
        // order would show.
        h.AEq = {1.25 * s, 2.5, 3.0001};
        h.VDVDominantAxis = 7.5 + s;
        h.Overload = {"Y", "N", std::to_string(s)};
        m->TimeHistory.Add(h);
    }
    auto bytes = std::make_shared<const std::string>(f.Bytes());
    // The overload taking a string_view parses every sample at once, as a view does not keep its
    // bytes alive. The one taking a shared_ptr can keep lines and parse them later, because it
    // shares ownership of the text.
    const auto eager = ReadA8Layout(std::string_view(*bytes), f.file);
    auto lazy = ReadA8Layout(bytes, f.file);
    // Drops the test's own hold on the text. The histories must have kept a share of it, or the
    // calls below would read freed memory.
    bytes.reset();  // the histories hold what they need
    ASSERT_TRUE(lazy.complete);
    auto& history = AsA8(&lazy.folders[0]->Groups(1).Measurements(1))->TimeHistory;
    EXPECT_EQ(history.Count(), 4);
    // Written before anything opened the history, then after: the same bytes as the eager read's.
    const std::string unopened = WriteA8Layout({lazy.folders[0].get()}, *f.file, "Tool");
    ExpectSameBytes(unopened, WriteA8Layout({eager.folders[0].get()}, *f.file, "Tool"));
    // The fourth sample was built with s = 3, so 7.5 + 3 = 10.5. Asking for it opens the history,
    // which is why the unopened save had to come first.
    EXPECT_EQ(history(4).VDVDominantAxis, 10.5);
    EXPECT_EQ(history, m->TimeHistory);
    ExpectSameBytes(WriteA8Layout({lazy.folders[0].get()}, *f.file, "Tool"), unopened);

    // Each kept line is checked while reading: a broken one still ends the read.
    auto lines = Lines(f.Bytes());
    // This is the second sample, as the first is at kA8Record + 117. Nothing has asked for the
    // history yet, so the failure has to come from the read itself.
    lines[kA8Record + 118] = "1/2/3";
    EXPECT_FALSE(ReadA8Layout(std::make_shared<const std::string>(Join(lines)), f.file).complete);
}

// A file of one record whose two samples are the given line and a plain one after it, the line
// ended by `lineEnd`, or the file ending with the line when `last`.
std::string FileWithSampleLine(const std::string& line, const std::string& lineEnd, bool last) {
    A8File f;
    auto* m = AsA8(&f.AddGroup("Tool", 1, 1).Measurements(1));
    m->TimeHistory.Add(A8HistorySample{});
    // Without a second sample the count says 1, which matches a file that ends with the line under
    // test.
    if (!last) m->TimeHistory.Add(A8HistorySample{});
    auto lines = Lines(f.Bytes());
    lines[kA8Record + 117] = line;
    // Keeps the lines up to and including kA8Record + 117, which drops the octave count at the
    // end.
    if (last) lines.resize(kA8Record + 118);  // the file may end after its group blocks
    std::string bytes = Join(lines);
    // Searching from near the end avoids an earlier line that happens to hold the same text. When
    // the line is last, the start is its exact place. Otherwise its line end, the zero sample of
    // 131 characters and the octave count follow, 138 bytes with their line ends, well within the
    // 400.
    const std::size_t at = bytes.find(line + "\r\n", bytes.size() - line.size() - (last ? 2 : 400));
    // The two bytes replaced are the CR LF that Join added, so a lone LF makes the text one byte
    // shorter.
    bytes.replace(at + line.size(), 2, lineEnd);
    return bytes;
}

// Opening keeps the lines and judges them from their bytes; saving copies those already in the
// writer's form. Both must do exactly what reading every sample and writing it again does.
TEST(DataFileLayout, A8KeptLinesAcceptAndWriteAsParsedSamples) {
    // A line in the writer's form with field k (0 the first) made `text`.
    auto with = [](std::vector<std::pair<int, std::string>> changes) {
        // Eighteen numbers and six texts, in the order the writer uses. Parts 11 and 14, counted
        // from 0, get whole numbers because the cases below try the limits of integer fields
        // there.
        std::vector<std::string> fields = {"1.2345", "2.0000", "3.0000", "4.0000", "5.0000", "6.0000",
                                           "7.0000", "8.0000", "9.0000", "1.0000", "2.0000", "2.0000",
                                           "3.0000", "4.0000", "1.0000", "5.0000", "6.0000", "7.0000",
                                           "N",      "N",      "N",      "Y",      "N",      "N"};
        for (const auto& [k, text] : changes) fields[static_cast<std::size_t>(k)] = text;
        std::string line;
        for (const auto& f : fields) line += (line.empty() ? "" : "/") + f;
        return line;
    };
    // Many cases come in pairs around a limit: nine and ten digits before the point, or 2147483647
    // and 2147483648, the largest 32-bit integer and one past it. The last part "N\r" followed by
    // a bare LF gives the same bytes as "N" followed by CR LF.
    std::vector<std::string> cases = {
        with({}), with({{0, "-12.3400"}, {11, "0.0000"}, {14, "-1.0000"}}), with({{0, "0.0001"}}),
        with({{3, "123456789.0000"}}), with({{3, "1234567890.0000"}}), with({{0, "1.5"}}), with({{0, "01.0000"}}),
        with({{0, "-0.0000"}}), with({{0, "+1.0000"}}), with({{0, "1.00000"}}), with({{0, " 1.0000"}}),
        with({{0, "1,0000"}}), with({{2, "1.0-00"}}), with({{0, "-1.00-0"}}), with({{4, "1.0.00"}}), with({{0, ""}}), with({{0, "abc"}}), with({{17, "1.0000x"}}),
        with({{11, "2.5000"}}), with({{14, "-0.0000"}}), with({{11, "  7"}}), with({{14, "2.9999"}}),
        with({{11, "2147483647"}}), with({{14, "2147483648"}}), with({{11, "-2147483649"}}),
        with({{14, " 99999999"}}), with({{11, "99999999999999999999"}}), with({{0, std::string(320, '9')}}),
        with({{5, "0." + std::string(320, '1')}}), with({{0, std::string(40, '1') + ".0000"}}),
        with({}) + "/extra", with({}).substr(0, 140), with({{23, "N\r"}}), "1/2/3",
        with({{18, "Y\x80\xE9"}, {19, "N \"q\""}, {20, ","}, {21, "\x9D"}, {22, " "}, {23, ""}})};
    // Lines near the writer's form, made from random pieces of it and of what it never writes.
    std::mt19937 rng(7);
    const std::vector<std::string> pieces = {"0", "1", "9", ".", "-", "0000", "12", "/", " ", "+", "e", "\xA0"};
    for (int k = 0; k < 300; ++k) {
        std::string line = with({});
        for (int edits = 1 + static_cast<int>(rng() % 3); edits > 0; --edits) {
            // The line is never empty here, because no piece is empty and an edit removes at most
            // one character, which it replaces. The remainder is therefore defined and `at` lies
            // inside the line.
            const std::size_t at = rng() % line.size();
            const std::string& piece = pieces[rng() % pieces.size()];
            if (rng() % 2) line.insert(at, piece);
            else line.replace(at, 1, piece);
        }
        cases.push_back(line);
    }
    for (const std::string& line : cases) {
        for (const char* lineEnd : {"\r\n", "\n"}) {
            for (const bool last : {false, true}) {
                SCOPED_TRACE(line + (std::string(lineEnd) == "\n" ? " (LF)" : "") + (last ? " (last)" : ""));
                auto bytes = std::make_shared<const std::string>(FileWithSampleLine(line, lineEnd, last));
                const auto file = NewFile(true);
                const auto eager = ReadA8Layout(std::string_view(*bytes), file);
                const auto kept = ReadA8Layout(bytes, file);
                // The eager read is the reference: parsing every sample decides what is
                // acceptable, and the quick judgement from the bytes has to agree with it.
                ASSERT_EQ(kept.complete, eager.complete);
                // A listing refuses what opening refuses, at the same place.
                const auto listed = ListA8Layout(*bytes, file);
                ASSERT_EQ(listed.complete, eager.complete);
                // Compared for accepted lines too, where both must report the same.
                EXPECT_EQ(listed.fault, eager.fault);
                // For a refused line, agreement on the refusal is all that is asked; the folder
                // lists may be empty, so [0] must not be used.
                if (!eager.complete) continue;
                // The kept history has not been opened, so this save goes through the copying
                // path. A line in any other form must come out as the parsed sample would be
                // written.
                ExpectSameBytes(WriteA8Layout({kept.folders[0].get()}, *file, "Tool"),
                                WriteA8Layout({eager.folders[0].get()}, *file, "Tool"));
            }
        }
    }
}

// A save hands the bytes over in pieces as they are made: they must be those of the whole text, for
// histories kept as file lines (copied in runs longer than a piece, with lines written again between
// them), kept as received records, and built.
TEST(DataFileLayout, A8BytesMadeInPiecesAreTheWholeTextsBytes) {
    A8File f;
    auto& g = f.AddGroup("Tool", 1, 3);
    // 30000 lines of more than 130 bytes make about 4 MB, enough for several pieces. The first
    // field rises by 0.25 per sample, which makes each line findable: 1000.0000 is sample 4000,
    // 3750.0000 is 15000 and 7000.0000 is 28000, counted from 0.
    for (int s = 0; s < 30000; ++s) {
        A8HistorySample h;
        h.AEq = {0.25 * s, 1.03125, -2.5};  // 1.03125 takes the full conversion
        h.Overload = {"Y", "N", std::to_string(s % 7)};
        AsA8(&g.Measurements(1))->TimeHistory.Add(h);
        // The third record gets a short history that is opened later on, so it reaches the writer
        // as built samples. The second gets none here, because its history is set from records
        // below.
        if (s < 100) AsA8(&g.Measurements(3))->TimeHistory.Add(h);
    }
    std::string text = f.Bytes();
    // Sample lines ended by a bare LF, which the writer ends with CR LF again; the last megabytes
    // into the history, where another thread judges its lines.
    for (const char* start : {"\n1000.0000/", "\n3750.0000/", "\n7000.0000/"}) {
        // The leading LF ties the match to the start of a line, so the same number in another
        // field is not found.
        const std::size_t at = text.find(start);
        ASSERT_NE(at, std::string::npos);
        // Removes the CR alone. Each such line breaks a run that could otherwise be copied in one
        // go.
        text.erase(text.find("\r\n", at + 1), 1);
    }
    const auto bytes = std::make_shared<const std::string>(text);
    auto read = ReadA8Layout(bytes, f.file);
    ASSERT_TRUE(read.complete);
    Group& readGroup = read.folders[0]->Groups(1);
    // 40000 bytes are 10000 records of 4 bytes, starting at offset 0. What the bytes hold does not
    // matter, as the conversion looks at nothing but the length.
    AsA8(&readGroup.Measurements(2))->TimeHistory.SetRecords(
        std::make_shared<const std::string>(std::string(40000, '\x07')), 0, 4, 10000, [](std::string_view record) {
            A8HistorySample s;
            // A record of 4 bytes gives 4.03125, again an exact half at the fourth decimal.
            s.VectorSum = static_cast<double>(record.size()) + 0.03125;
            return s;
        });
    (void)AsA8(&readGroup.Measurements(3))->TimeHistory(1);  // built
    const std::vector<const Folder*> list = {read.folders[0].get()};
    const std::string whole = WriteA8Layout(list, *f.file, "Tool");
    ASSERT_GT(whole.size(), std::size_t{3} << 20);
    std::size_t crlf = 0;
    for (std::size_t at = whole.find("\r\n"); at != std::string::npos; at = whole.find("\r\n", at + 2)) ++crlf;
    // Every LF must belong to a CR LF, which proves that the three lines shortened above got their
    // CR back. Comparing the two saves with each other would miss an error they share.
    EXPECT_EQ(static_cast<std::size_t>(std::count(whole.begin(), whole.end(), '\n')), crlf);
    std::string streamed;
    std::size_t pieces = 0;
    WriteA8Layout(list, *f.file, "Tool", [&](std::string_view piece) {
        streamed.append(piece);
        ++pieces;
    });
    // With a single piece the comparison below would say nothing about the joins between pieces.
    EXPECT_GT(pieces, 2u);
    ExpectSameBytes(streamed, whole);

    const fs::path dir = test::FreshTestFolder("jx-streamed");
    const std::string path = (dir / "out.cd8").string();
    WriteDataFile(path, list, *f.file, "Tool");
    // The file on disk is compared too, so that WriteDataFile is checked along with the callback
    // form it could be built on.
    EXPECT_EQ(ReadFileBytes(path), whole);
    fs::remove_all(dir);
}

TEST(DataFileLayout, A8FileMayEndAfterTheGroupBlocks) {
    A8File f;
    f.AddGroup("Tool", 1, 1);
    std::string bytes = f.Bytes();
    ASSERT_EQ(bytes.substr(bytes.size() - 3), "0\r\n");
    // Takes off the octave count, which is the last line, so the text ends right after the record.
    bytes.resize(bytes.size() - 3);
    const auto r = ReadA8Layout(bytes, f.file);
    ASSERT_TRUE(r.complete);
    // A missing count means no octaves and is no error, unlike text cut off inside a group block.
    EXPECT_EQ(r.folders[0]->Octaves->Count(), 0);
}

TEST(DataFileLayout, A8BlocksOfOneNameAndTypeMerge) {
    A8File f;
    f.AddGroup("Drill", 1, 2);
    f.AddGroup("Saw", 1, 1);
    auto& again = f.AddGroup("Drill", 1, 2);
    // Hours 20 to 22 keep the later blocks apart from the hours 1 and 2 that AddGroup gave the
    // first.
    again.Measurements(1).StartTime.Hour = 20;
    again.Measurements(2).StartTime.Hour = 21;
    f.AddGroup("Drill", 1, 1).Measurements(1).StartTime.Hour = 22;
    const auto r = f.Read();
    ASSERT_TRUE(r.complete);
    const Folder& folder = *r.folders[0];
    // Four blocks become two groups. The Drill blocks join although Saw stands between them, and
    // the merged group stays at the place of the first.
    ASSERT_EQ(folder.Groups.Count(), 2);
    EXPECT_EQ(folder.Groups(1).Name, "Drill");
    ASSERT_EQ(folder.Groups(1).Measurements.Count(), 5);
    // H grows with every merged record: the second one meets the first one's 3, the third block's
    // record the 5 that merging gave.
    EXPECT_EQ(folder.Groups(1).Measurements(3).Number, 3);
    // The written numbers 1, 2 and 1 of the later blocks become 1 + 2 = 3, 2 + 3 = 5 and 1 + 5 =
    // 6, so a number can be skipped: there is no 4.
    EXPECT_EQ(folder.Groups(1).Measurements(4).Number, 5);
    EXPECT_EQ(folder.Groups(1).Measurements(5).Number, 6);
    EXPECT_EQ(folder.Groups(2).Name, "Saw");
}

TEST(DataFileLayout, A8MixedAndEmptyBlocksKeepTheirGroups) {
    A8File f;
    auto& mixed = f.AddGroup("Drill", 1, 2);
    // One block now holds records of two types. Reading splits it into two groups of the same
    // name, each with the records of its type.
    mixed.Measurements(2).iMeasurementType = 2;
    f.AddGroup("Spare", 3, 0);
    f.AddGroup("Other", 2, 0);
    const auto r = f.Read();
    ASSERT_TRUE(r.complete);
    const Folder& folder = *r.folders[0];
    // Two groups come from the mixed block and one from each empty block. An empty block has no
    // record to take a type from, so its own type code must be enough.
    ASSERT_EQ(folder.Groups.Count(), 4);
    EXPECT_EQ(folder.Groups(1).Name, "Drill");
    EXPECT_EQ(folder.Groups(1).iMeasurementType, 1);
    EXPECT_EQ(folder.Groups(1).Measurements.Count(), 1);
    EXPECT_EQ(folder.Groups(2).Name, "Drill");
    EXPECT_EQ(folder.Groups(2).iMeasurementType, 2);
    EXPECT_EQ(folder.Groups(2).Measurements.Count(), 1);
    EXPECT_EQ(folder.Groups(3).iMeasurementType, 3);
    EXPECT_EQ(folder.Groups(4).iMeasurementType, 2);
}

TEST(DataFileLayout, A8BrokenFilesFailCleanly) {
    A8File f;
    auto& g = f.AddGroup("Tool", 1, 1);
    AsA8(&g.Measurements(1))->TimeHistory.Add(A8HistorySample{});
    auto lines = Lines(f.Bytes());
    // The count is far beyond the lines in the file, so the read must fail without setting aside
    // memory for it.
    lines[kA8Record + 96] = "2000000000";
    EXPECT_FALSE(ReadA8Layout(Join(lines), f.file).complete);
    lines = Lines(f.Bytes());
    lines[kA8Record + 117] = "1/2/3";
    EXPECT_FALSE(ReadA8Layout(Join(lines), f.file).complete) << "a sample line of too few fields";
    lines = Lines(f.Bytes());
    lines[kA8Record + 113] = "/images/../../secret.png";
    const auto r = ReadA8Layout(Join(lines), f.file);
    // A path in the image line does not end the read; the folders are dropped and the bare file
    // name is kept.
    ASSERT_TRUE(r.complete);
    EXPECT_EQ(r.folders[0]->Groups(1).Measurements(1).Image, "secret.png");
}

}  // namespace
}  // namespace jx

namespace jx {
namespace {

// Files kept in tests/data read back into folders that write the same bytes again.
TEST(DataFileLayout, StoredFilesReadAndWriteBackUnchanged) {
    for (const char* name : {"sample.cd5", "sample.cd3", "sample.cd8"}) {
        SCOPED_TRACE(name);
        const std::string path = std::string(JENTRIX_TEST_DATA) + "/" + name;
        auto file = std::make_shared<DataFile>();
        file->IsQuadrix = LayoutForReading(path) == DataLayout::A8;
        // The A(8) writer puts File_Name on a line of its own, so the name set here can reach the
        // bytes compared below. The linear layouts have no such line in these tests.
        file->File_Name = "sample.cd8";
        const FolderReadResult r = ReadDataFile(path, file);
        ASSERT_TRUE(r.complete);
        ASSERT_EQ(r.folders.size(), 2u);
        // These are plain pointers into r, which has to outlive both writer calls.
        std::vector<const Folder*> list{r.folders[0].get(), r.folders[1].get()};
        const std::string bytes = ReadFileBytes(path);
        // The first folder's grouping serves as the header word. With another word, the names of
        // groups called after it would be written differently and the bytes would not match.
        const std::string again = file->IsQuadrix
                                      ? WriteA8Layout(list, *file, list[0]->GroupBy)
                                      : WriteLinearLayout(list, list[0]->GroupBy, LayoutForWriting(path, false) == DataLayout::OldLinear);
        ExpectSameBytes(bytes, again);
    }
}

}  // namespace
}  // namespace jx

namespace jx {
namespace {

TEST(DataFileLayout, A8DeletedGroupsTakeNoPartInTheMerge) {
    // A "D" group Saw with one record, then a live Saw with two: the live records stay live.
    A8File f;
    f.AddGroup("Saw", 1, 1);
    f.AddGroup("Saw", 1, 2);
    auto lines = Lines(f.Bytes());
    ASSERT_EQ(lines[kA8Group + 6], "");
    // The seventh line of a group block is its Delete mark. It is set in the text because the
    // writer leaves deleted groups out and so cannot produce such a file.
    lines[kA8Group + 6] = "D";
    const auto r = ReadA8Layout(Join(lines), f.file);
    ASSERT_TRUE(r.complete);
    const Folder& folder = *r.folders[0];
    // Both blocks are called Saw and have the same type, so without the mark they would have
    // merged into one group of three records.
    ASSERT_EQ(folder.Groups.Count(), 2);
    EXPECT_EQ(folder.Groups(1).Delete, "D");
    EXPECT_EQ(folder.Groups(1).Measurements.Count(), 1);
    EXPECT_EQ(folder.Groups(2).Delete, "");
    EXPECT_EQ(folder.Groups(2).Measurements.Count(), 2);
    const auto again = ReadA8Layout(WriteA8Layout({&folder}, *f.file, "Tool"), f.file);
    ASSERT_TRUE(again.complete);
    // Saving drops the deleted group for good, and the two live records come through unharmed.
    ASSERT_EQ(again.folders[0]->Groups.Count(), 1);
    EXPECT_EQ(again.folders[0]->Groups(1).Measurements.Count(), 2);

    // A deleted block after a live one stays apart too: its records are not brought back.
    A8File g;
    g.AddGroup("Saw", 1, 2);
    g.AddGroup("Saw", 1, 1);
    lines = Lines(g.Bytes());
    ASSERT_EQ(lines[kA8Group], "Saw");
    // Finds the second block by its name, starting after the first. The iterator then stands on
    // the first line of that block, so second[6] is its Delete mark, as kA8Group + 6 was above.
    const auto second = std::find(lines.begin() + kA8Group + 1, lines.end(), "Saw");
    ASSERT_NE(second, lines.end());
    ASSERT_EQ(second[6], "");
    second[6] = "D";
    const auto r2 = ReadA8Layout(Join(lines), g.file);
    ASSERT_TRUE(r2.complete);
    ASSERT_EQ(r2.folders[0]->Groups.Count(), 2);
    EXPECT_EQ(r2.folders[0]->Groups(1).Measurements.Count(), 2);
    EXPECT_EQ(r2.folders[0]->Groups(2).Delete, "D");
}

TEST(DataFileLayout, EveryTextIsWrittenAgainWithTheSameBytes) {
    // `text` is what memory holds before the first save. That save may change it, but the saves
    // after it must not.
    struct Case {
        std::string text;
        std::string firstRead;  // what the first save gives back
    };
    // A text is quoted when it holds a comma or begins with a blank, and a double quote inside it
    // then becomes a single one, as it would end the item early. In a"b nothing calls for quotes
    // and the character stays. A line break turns into one blank, so "\nabc" begins with a blank
    // and is quoted.
    const Case cases[] = {
        {"\nabc", " abc"},      {"\r\nabc", " abc"},   {"\rabc", " abc"},    {"\"Q\"", "'Q'"},
        {"'Q'", "'Q'"},         {"a\"b", "a\"b"},      {"a,\"b", "a,'b"},    {" \"x", " 'x"},
        {"\"", "'"},            {"x\r\ny", "x y"},     {"end\n", "end "},    {"\tTab", "\tTab"},
        {"a,b", "a,b"},         {"", ""},              {"\"a,b\"", "'a,b'"}, {"Zürich, €", "Zürich, €"},
    };
    for (const Case& c : cases) {
        FieldWriter first;
        first.Item(c.text);
        FieldReader r1(first.str());
        const std::string read = r1.Item();
        EXPECT_EQ(read, c.firstRead) << c.text;
        FieldWriter second;
        // Writes the text as it came back. Equal bytes show that the replacements settle after one
        // save and do not add up from save to save.
        second.Item(read);
        EXPECT_EQ(second.str(), first.str()) << c.text;
        FieldReader r2(second.str());
        EXPECT_EQ(r2.Item(), read) << c.text;
    }
}

TEST(DataFileLayout, NonFiniteValuesAreWrittenAsTheZeroTheyReadBackAs) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const double v : {inf, -inf, nan}) {
        std::string real, r4, single;
        AppendReal(real, v);
        AppendR4(r4, v);
        AppendSingle(single, static_cast<float>(v));
        EXPECT_EQ(real, "0.0") << v;
        EXPECT_EQ(r4, "0.0000") << v;
        EXPECT_EQ(single, "0.0") << v;
    }
    // A value too large for its single-precision field reads as infinity, a meter's NaN stays NaN:
    // the next save writes 0, and the save after that the same.
    A8File f;
    auto* m = AsA8(&f.AddGroup("Tool", 1, 1).Measurements(1));
    // Both values are exact in binary and print without rounding. They serve as markers: the
    // search below finds the two fields by their text, so the test needs no fixed offsets.
    m->sHarm = 12345.5f;
    m->sShiftVDV = 678.25f;
    auto lines = Lines(f.Bytes());
    const auto harm = std::find(lines.begin(), lines.end(), "12345.5");
    const auto vdv = std::find(lines.begin(), lines.end(), "678.25");
    ASSERT_NE(harm, lines.end());
    ASSERT_NE(vdv, lines.end());
    *harm = std::string(40, '9') + ".0";
    *vdv = "nan.0";
    const auto r1 = ReadA8Layout(Join(lines), f.file);
    ASSERT_TRUE(r1.complete);
    // 40 nines are about 1e40, beyond the float limit of about 3.4e38, and the read is complete
    // all the same. This first save is where the two values turn into zeros.
    const std::string first = WriteA8Layout({r1.folders[0].get()}, *f.file, "Tool");
    const auto r2 = ReadA8Layout(first, f.file);
    ASSERT_TRUE(r2.complete);
    ExpectSameBytes(first, WriteA8Layout({r2.folders[0].get()}, *f.file, "Tool"));
    const auto written = Lines(first);
    // The indexes found in the edited text still hold in the new one, since replacing a value does
    // not change the number of lines.
    EXPECT_EQ(written[static_cast<std::size_t>(harm - lines.begin())], "0.0");
    EXPECT_EQ(written[static_cast<std::size_t>(vdv - lines.begin())], "0.0");

    // The same two values, this time set in memory, so the first writer meets them without a read
    // before it.
    m->sHarm = static_cast<float>(inf);
    m->sShiftVDV = static_cast<float>(nan);
    const auto r3 = ReadA8Layout(f.Bytes(), f.file);
    ASSERT_TRUE(r3.complete);
    ExpectSameBytes(f.Bytes(), WriteA8Layout({r3.folders[0].get()}, *f.file, "Tool"));
}

}  // namespace
}  // namespace jx

namespace jx {
namespace {

TEST(DataFileLayout, LinearRangeIsSixteenBitsAndTheAOf8OneThirtyTwo) {
    auto lines = OneRecordLines([](Folder&, MeasurementData& m) { m.Range = 32767; });
    // 32767 marks the Range line so that it can be found without an offset. The iterator stays
    // valid throughout, as the loop overwrites the entry but does not resize the vector.
    const auto at = std::find(lines.begin(), lines.end(), "32767");
    ASSERT_NE(at, lines.end());
    auto file = NewFile(false);
    for (const auto& [text, readable] : std::vector<std::pair<std::string, bool>>{
             {"32767", true}, {"-32768", true}, {"32768", false}, {"-32769", false}, {"70000", false}}) {
        *at = text;
        const auto r = ReadLinearLayout(Join(lines), file, false);
        // The limits are those of a signed 16-bit integer, -32768 to 32767. One step past either
        // end stops the read; the value is neither cut down nor wrapped.
        EXPECT_EQ(r.complete, readable) << text;
        if (readable) {
            ASSERT_EQ(r.folders.size(), 1u);
            EXPECT_EQ(std::to_string(r.folders[0]->Groups(1).Measurements(1).Range), text);
        }
    }
    A8File f;
    // 70000 would wrap to 4464 in 16 bits, so getting it back shows that a wider field is in use
    // from writer to reader.
    f.AddGroup("Tool", 1, 1).Measurements(1).Range = 70000;
    const auto r = f.Read();
    ASSERT_TRUE(r.complete);
    EXPECT_EQ(r.folders[0]->Groups(1).Measurements(1).Range, 70000);
}

}  // namespace
}  // namespace jx

namespace jx {
namespace {

TEST(DataFileLayout, LongMeasuringPeriodsKeepTheirHours) {
    // A meter's 32-bit period in seconds can run past 99 hours; the six-digit item then grows.
    struct Case {
        // The hour needs 32 bits, because 1193046 does not fit in 16.
        int32_t hour;
        int16_t minute, second;
        const char* written;
    };
    // The last case is the longest 32-bit period: 1193046 * 3600 + 28 * 60 + 15 = 4294967295
    // seconds. The last four digits are the minute and second and whatever stands before them is
    // the hour, so "1000000" is 100 hours.
    const Case cases[] = {{1, 15, 30, "011530"}, {99, 59, 59, "995959"}, {100, 0, 0, "1000000"},
                          {1193046, 28, 15, "11930462815"}};
    for (const Case& c : cases) {
        const auto lines = OneRecordLines([&](Folder&, MeasurementData& m) {
            m.MeasurePeriod.Hour = c.hour;
            m.MeasurePeriod.Minute = c.minute;
            m.MeasurePeriod.Second = c.second;
        });
        // Looks for the text in the whole file, so this check does not depend on where the period
        // line is.
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.written), lines.end()) << c.written;
        const auto r = ReadLinearLayout(Join(lines), NewFile(false), false);
        ASSERT_TRUE(r.complete);
        const auto& p = AsLinear(&r.folders[0]->Groups(1).Measurements(1))->MeasurePeriod;
        EXPECT_EQ(p.Hour, c.hour) << c.written;
        EXPECT_EQ(p.Minute, c.minute) << c.written;
        EXPECT_EQ(p.Second, c.second) << c.written;
    }
}

}  // namespace
}  // namespace jx

namespace jx {
namespace {

// Whatever the reader takes in, as much as it read is written again with the same bytes by a
// second save (as convert saves: under the first folder's grouping).
TEST(DataFileLayout, WhatIsReadIsWrittenTheSameWayAtEverySave) {
    const auto read = [](DataLayout layout, std::string_view bytes, const std::shared_ptr<DataFile>& file) {
        return layout == DataLayout::A8 ? ReadA8Layout(bytes, file)
                                        : ReadLinearLayout(bytes, file, layout == DataLayout::OldLinear);
    };
    const auto write = [](DataLayout layout, const FolderReadResult& r, const std::shared_ptr<DataFile>& file) {
        std::vector<const Folder*> list;
        // Uses list.front() for the header word, so it needs at least one folder; the loop below
        // asserts that before the first write.
        for (const auto& f : r.folders) list.push_back(f.get());
        return layout == DataLayout::A8 ? WriteA8Layout(list, *file, list.front()->GroupBy)
                                        : WriteLinearLayout(list, list.front()->GroupBy, layout == DataLayout::OldLinear);
    };
    const auto corpus = [](const std::string& name) {
        return ReadFileBytes(std::string(JENTRIX_TEST_DATA) + "/../fuzz/corpus/" + name);
    };
    A8File tool;
    tool.AddGroup("Tool", 1, 1);
    // A group called 16 meets the grouping "16" tried below. Its name then equals the header's
    // word, is written as an empty line and has to be recovered from the header.
    tool.AddGroup("16", 1, 1);
    auto lines = Lines(tool.Bytes());
    ASSERT_EQ(lines[0], "1/Tool");
    ASSERT_EQ(lines[4], "Tool");
    struct Case {
        std::string what;
        DataLayout layout;
        std::string bytes;
    };
    std::vector<Case> cases = {
        // A grouping with a blank and a double quote, which only a quoted item keeps.
        {"quoted grouping", DataLayout::A8, std::string("2\n\n\n\n\r\"\n\n\n\n\n\n\n\n\n\n\nQ", 19)},
        {"mixed groupings", DataLayout::A8, corpus("fuzz_cd8/regression-mixed-groupby")},
        // A lone carriage return inside the header's grouping, which a written name line turns into a blank.
        {"line break in the grouping", DataLayout::OldLinear, corpus("fuzz_cd3/regression-groupby-line-break")},
    };
    // Each word tests one hazard of a text line: digits alone, leading zeros, a blank with a
    // quote, a comma, a lone CR and bytes above 127.
    for (const char* grouping : {"16", "004711", " \"x", "a,b", "Tool\r&", "Tool \xE2\x9C\x93"}) {
        auto edited = lines;
        edited[4] = grouping;  // the folder's own line; the header keeps "Tool"
        cases.push_back({grouping, DataLayout::A8, Join(edited)});
        edited = lines;
        edited[0] = std::string("1/") + grouping;  // and the header's, which unnamed groups take
        cases.push_back({std::string("header ") + grouping, DataLayout::A8, Join(edited)});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto file = NewFile(c.layout == DataLayout::A8);
        const FolderReadResult first = read(c.layout, c.bytes, file);
        // The first read may be incomplete, since some inputs are broken files; one folder is
        // enough to go on. The read after the save has to be complete.
        ASSERT_FALSE(first.folders.empty());
        const std::string written = write(c.layout, first, file);
        const FolderReadResult again = read(c.layout, written, file);
        ASSERT_TRUE(again.complete);
        ASSERT_EQ(again.folders.size(), first.folders.size());
        for (std::size_t f = 0; f < first.folders.size(); ++f) {
            // Each folder keeps its own grouping and the names of its groups, as their fields read back.
            if (c.layout == DataLayout::A8) {
                // The grouping is written as an item, with its quoting rules, while group names
                // are plain lines. That is why this check and the one on names use different
                // helpers for the expected text.
                EXPECT_EQ(again.folders[f]->GroupBy, ItemAsReadBack(first.folders[f]->GroupBy)) << f;
            }
            ASSERT_EQ(again.folders[f]->Groups.Count(), first.folders[f]->Groups.Count()) << f;
            for (int g = 1; g <= first.folders[f]->Groups.Count(); ++g)
                EXPECT_EQ(again.folders[f]->Groups(g).Name, LineAsReadBack(first.folders[f]->Groups(g).Name))
                    << f << " " << g;
        }
        // Compares the first save with the second. The input is not compared, as a damaged or
        // unusual file need not be in the writer's form.
        ExpectSameBytes(written, write(c.layout, again, file));
    }
}

}  // namespace
}  // namespace jx
