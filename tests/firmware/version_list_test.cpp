// The version list: device words, the choice of firmware, every outcome text, FormatVersion.
#include <gtest/gtest.h>

#include "firmware/version_list.h"

namespace jx {
namespace {

struct V {
    const char* minimum;
    const char* number;
    const char* location;
};

// Puts the values into the XML without escaping, so they must not contain characters such as & or
// <. A family with an empty list still gets its instrument element, which leads to NotSupported
// and not to the outcome for a missing name.
std::string List(const std::vector<std::pair<std::string, std::vector<V>>>& families) {
    std::string xml = "<?xml version=\"1.0\"?>\n<firmware>\n";
    for (const auto& [name, versions] : families) {
        xml += "  <instrument name=\"" + name + "\">\n";
        for (const V& v : versions)
            xml += std::string("    <version><minimum>") + v.minimum + "</minimum><number>" + v.number +
                   "</number><location>" + v.location + "</location></version>\n";
        xml += "  </instrument>\n";
    }
    return xml + "</firmware>\n";
}

TEST(DeviceWord, ByProductCode) {
    // The two functions answer different questions and need not agree: *144 has no word of its own
    // and falls back to "solvane", as an empty code does, yet it still counts as a Quadrix
    // product.
    EXPECT_EQ(DeviceWord("*142"), "mardel");
    EXPECT_EQ(DeviceWord("*143"), "quadrix");
    EXPECT_EQ(DeviceWord(""), "solvane");
    EXPECT_EQ(DeviceWord("*144"), "solvane");
    EXPECT_TRUE(IsQuadrixProduct("*142"));
    EXPECT_TRUE(IsQuadrixProduct("*144"));
    EXPECT_FALSE(IsQuadrixProduct(""));
}

TEST(FormatVersion, WholePartAbove100IsDividedBy100) {
    const EditionContext dot;
    EditionContext comma;
    comma.DecimalSeparator = ",";
    comma.ThousandsSeparator = ".";
    // Trailing zeros go, so 130 gives 1.3 and 300 gives 3. Digits after the point are dropped
    // before the division: 123.7 counts as 123 and gives 1.23. The limit is strict, so 100 stays
    // 100, and 2.5 passes through as it is.
    EXPECT_EQ(FormatVersion(dot, "123"), "1.23");
    EXPECT_EQ(FormatVersion(dot, "130"), "1.3");
    EXPECT_EQ(FormatVersion(dot, "300"), "3");
    EXPECT_EQ(FormatVersion(dot, "123.7"), "1.23");
    EXPECT_EQ(FormatVersion(dot, "100"), "100");
    EXPECT_EQ(FormatVersion(dot, "99"), "99");
    EXPECT_EQ(FormatVersion(dot, "2.5"), "2.5");
    // The separator in the result comes from the edition, so the same input gives 1.23 or 1,23.
    EXPECT_EQ(FormatVersion(comma, "123"), "1,23");
}

TEST(VersionListAddress, HttpsOnlyAndFixedPath) {
    // Surrounding blanks and a trailing slash are removed before the path is added, so a server
    // typed either way gives one address without a double slash. The scheme is compared without
    // regard to case.
    EXPECT_EQ(VersionListAddress("https://fw.example.com/"), "https://fw.example.com/fwversions/version.xml");
    EXPECT_EQ(VersionListAddress(" https://127.0.0.1:4443 "), "https://127.0.0.1:4443/fwversions/version.xml");
    EXPECT_TRUE(IsHttpsAddress("HTTPS://a"));
    EXPECT_FALSE(IsHttpsAddress("http://a"));
    EXPECT_FALSE(IsHttpsAddress("file:///etc/passwd"));
}

TEST(CheckVersionList, ChoosesGreatestNumberTheMinimumAllows) {
    const EditionContext ctx;
    struct Case {
        const char* what;
        std::vector<V> versions;
        const char* installed;
        VersionOutcome outcome;
        const char* chosenLocation;
    };
    // A version is a candidate when its minimum is empty or not above the installed number; among
    // the candidates the greatest number wins, wherever it stands. Only then is the winner
    // compared with the installed version. The size limit is 2147483647, the largest int32_t: one
    // more and the entry is passed over as if absent.
    const Case cases[] = {
        {"123 with 120 and 130: 130", {{"", "120", "a"}, {"", "130", "b"}}, "123", VersionOutcome::Newer, "b"},
        {"greatest anywhere in the list", {{"", "130", "b"}, {"", "120", "a"}}, "123", VersionOutcome::Newer, "b"},
        {"minimum 125 skipped with 123", {{"125", "140", "a"}, {"", "130", "b"}}, "123", VersionOutcome::Newer, "b"},
        {"minimum met exactly", {{"123", "140", "a"}, {"", "130", "b"}}, "123", VersionOutcome::Newer, "a"},
        {"equal numbers keep the first",
         {{"", "130", "first"}, {"", "130", "second"}},
         "123",
         VersionOutcome::Newer,
         "first"},
        {"installed equals the newest", {{"", "130", "a"}}, "130", VersionOutcome::Latest, "a"},
        {"installed above the newest", {{"", "130", "a"}}, "131", VersionOutcome::Latest, "a"},
        {"every minimum above", {{"200", "300", "a"}, {"150", "250", "b"}}, "123", VersionOutcome::NotSupported, ""},
        {"no versions", {}, "123", VersionOutcome::NotSupported, ""},
        {"numbers compared as numbers", {{"", "99", "a"}, {"", "1000", "b"}}, "98", VersionOutcome::Newer, "b"},
        // Beyond any version a meter can report: no version, whatever its size.
        {"too large for a version", {{"", "99999999999999999999", "a"}, {"", "130", "b"}}, "123",
         VersionOutcome::Newer, "b"},
        {"only too large", {{"", "2147483648", "a"}}, "123", VersionOutcome::NotSupported, ""},
        {"the largest a meter reports", {{"", "2147483647", "a"}}, "123", VersionOutcome::Newer, "a"},
    };
    for (const Case& c : cases) {
        const VersionCheck r = CheckVersionList(List({{"solvane", c.versions}}), "solvane", c.installed, ctx);
        EXPECT_EQ(r.outcome, c.outcome) << c.what;
        // Latest also names the version it compared with, so the choice is checked there too.
        // NotSupported has no candidate and therefore nothing to check.
        if (c.outcome == VersionOutcome::Newer || c.outcome == VersionOutcome::Latest) {
            EXPECT_EQ(r.chosen.Location, c.chosenLocation) << c.what;
            EXPECT_EQ(r.chosen.Instrument, "solvane") << c.what;
        }
    }
}

TEST(CheckVersionList, OutcomeTexts) {
    const EditionContext ctx;
    // "Quadrix" stands first and with a capital, so the solvane checks show that other families
    // are skipped, and the lookup of "quadrix" shows that case does not matter.
    const std::string list = List({{"Quadrix", {{"", "90", "q"}}}, {"solvane", {{"", "120", "a"}, {"", "130", "b"}}}});
    EXPECT_EQ(CheckVersionList(list, "solvane", "123", ctx).text,
              "A newer firmware version exists than is currently installed and will be updated to 1.3");
    EXPECT_EQ(CheckVersionList(list, "solvane", "130", ctx).text,
              "The currently installed firmare is the latest version.");
    EXPECT_EQ(CheckVersionList(List({{"solvane", {{"200", "300", "a"}}}}), "solvane", "123", ctx).text,
              "Your firmware version does not support this function.");
    EXPECT_EQ(CheckVersionList(list, "mardel", "123", ctx).text, "Could not find latest firmware for your device.");
    // Names are compared without regard to case.
    EXPECT_EQ(CheckVersionList(list, "quadrix", "80", ctx).outcome, VersionOutcome::Newer);
    EXPECT_EQ(CheckVersionList("", "solvane", "123", ctx).text,
              "Could not find firmware update file.  Please contact your supplier.");
    // A declaration and a comment are legal so far but hold no element, so this counts as a
    // missing root, the same as an empty body.
    EXPECT_EQ(CheckVersionList("<?xml version=\"1.0\"?><!-- nothing -->", "solvane", "123", ctx).outcome,
              VersionOutcome::NoRoot);
    // The html element is never closed, which makes the page malformed XML. The user gets the
    // general advice about the connection, while the parser's reason is kept apart in `detail`.
    const VersionCheck html = CheckVersionList("<html><body>Sign in</body>", "solvane", "123", ctx);
    EXPECT_EQ(html.text, "Please make sure that you are connected to the internet.");
    EXPECT_NE(html.detail.find("not XML"), std::string::npos) << html.detail;
    EXPECT_FALSE(CheckVersionList(list, "mardel", "123", ctx).newer());
}

TEST(CheckVersionList, FirstFamilyOfTheNameCountsAndTextsAreTrimmed) {
    const EditionContext ctx;
    // The root is called "list" here and is accepted, so its name is not checked. The second
    // family matches the name as well and offers 900, but the first match decides and 130 is
    // chosen.
    const std::string list =
        "<list><instrument name=\"solvane\"><version><minimum>\n</minimum><number> 130 </number>"
        "<location>\n https://fw.example.com/s130.hex \n</location></version></instrument>"
        "<instrument "
        "name=\"SOLVANE\"><version><number>900</number><location>x</location></version></instrument></list>";
    const VersionCheck r = CheckVersionList(list, "solvane", "123", ctx);
    ASSERT_EQ(r.outcome, VersionOutcome::Newer);
    EXPECT_EQ(r.chosen.Version, "130");
    EXPECT_EQ(r.chosen.Location, "https://fw.example.com/s130.hex");
    // The minimum held only a line break. Trimmed, it is empty and sets no condition, so 123 may
    // take this version.
    EXPECT_EQ(r.chosen.MinVersionRequirement, "");
}

}  // namespace
}  // namespace jx
