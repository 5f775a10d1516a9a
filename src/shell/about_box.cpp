/*
 * Builds the about box as plain data: positioned labels, a logo, a rule and an OK button, measured
 * in twips, for a window to draw. MakeAboutBox starts from one designed layout, fills in the texts
 * common to the editions, then lets a switch on the edition change texts, visibility and
 * positions. Labels are found by name, so a name used in the switch must match one added in
 * DesignedAboutBox. Later steps override earlier ones, which makes the order of assignments
 * matter. Two helpers at the end prepare link texts and link targets.
 */
#include "shell/about_box.h"

#include <cctype>
#include <initializer_list>

#include "app/string_ids.h"
#include "app/edition_profile.h"
#include "app/string_table.h"

namespace jx {
namespace {

// The window as designed, in twips: the logo band at the top, the two title lines and the rule
// below it, then the address lines on the left and the contact lines on the right.
constexpr double kLeft = 240, kRight = 2760, kRightMargin = 120, kFullWidth = 5235, kLineHeight = 225;
constexpr double kFirstRow = 1740, kRowPitch = 240;
constexpr double kSecondColumnIndent = 900;  // the value beside "Support:"

// Rows count from 0, so Row(3) is 1740 + 3 * 240 = 2460.
double Row(int k) { return kFirstRow + kRowPitch * k; }

// Gives names such as "addressLabel(3)", the form in which the labels are stored and looked up.
std::string Indexed(const char* name, int i) { return std::string(name) + "(" + std::to_string(i) + ")"; }

// Places every label an edition may need, even where two share a spot. MakeAboutBox decides which
// of them show and may move them.
AboutBox DesignedAboutBox() {
    AboutBox box;
    box.logo = {kLeft, 180, 2400, 800};
    box.rule = {kLeft, 1620, kFullWidth, 15};
    // Measured from the right, so the button ends kLeft short of the window's edge.
    box.ok = {box.width - kLeft - 1215, 4740, 1215, 375};
    box.height = 5300;
    auto add = [&box](std::string name, TwipsRect r, bool link = false) {
        AboutLabel l;
        l.name = std::move(name);
        l.rect = r;
        l.link = link;
        box.labels.push_back(std::move(l));
    };
    add("appLabel", {kLeft, 1080, kFullWidth, kLineHeight});
    add("versionLabel", {kLeft, 1320, kFullWidth, kLineHeight});
    // The width is 2760 - 240 - 60 = 2460, so the address column ends 60 twips before the right
    // one begins.
    for (int i = 0; i < 7; ++i) add(Indexed("addressLabel", i), {kLeft, Row(i), kRight - kLeft - 60, kLineHeight});
    const double rightWidth = box.width - kRight - kRightMargin;
    add("phoneLabel(0)", {kRight, Row(0), rightWidth, kLineHeight});
    add("phoneLabel(1)", {kRight, Row(1), rightWidth, kLineHeight});
    // Rows do not follow the label numbers: 0 and 2 stand on rows 2 and 3, while 1 and 3 stand on
    // rows 6 and 7. The number matters to AboutWebTarget, not to the position.
    add("webLabel(0)", {kRight, Row(2), rightWidth, kLineHeight}, true);
    add("webLabel(2)", {kRight, Row(3), rightWidth, kLineHeight}, true);
    add("aboutSupportLabel", {kRight, Row(5), kSecondColumnIndent, kLineHeight});
    add("aboutSupportTelephoneLabel", {kRight + kSecondColumnIndent, Row(5), rightWidth - kSecondColumnIndent, kLineHeight});
    add("webLabel(1)", {kRight, Row(6), rightWidth, kLineHeight}, true);
    add("webLabel(3)", {kRight, Row(7), rightWidth, kLineHeight}, true);
    // These take rows 4 to 11 of the right column and so lie over the support and web labels on
    // rows 5 to 7. The last one ends at 4380 + 225 = 4605, above the OK button at 4740.
    for (int i = 0; i < 8; ++i) add(Indexed("address2Label", i), {kRight, Row(4 + i), rightWidth, kLineHeight});
    return box;
}

// Lines stacked at the left edge, one row each; a row's second label stands beside the first.
void StackAtLeft(AboutBox& box, std::initializer_list<std::initializer_list<const char*>> rows) {
    // Counts the rows given, so the order of the names in the call is the order on screen.
    int k = 0;
    for (const auto& row : rows) {
        double left = kLeft;
        for (const char* name : row) {
            // The result is used without a test, so each name passed must exist in the box.
            AboutLabel* l = box.Find(name);
            // The width shrinks as left grows, which keeps the right edge at 5475: a second label
            // starts at 1140 and is 5235 - 900 = 4335 wide.
            l->rect = {left, Row(k), kFullWidth - (left - kLeft), kLineHeight};
            left += kSecondColumnIndent;
        }
        ++k;
    }
}

}  // namespace

// Returns the first label of that name, or null. The pointer leads into the labels vector, so it
// is good only until labels are added or removed.
const AboutLabel* AboutBox::Find(const std::string& name) const {
    for (const AboutLabel& l : labels)
        if (l.name == name) return &l;
    return nullptr;
}

AboutLabel* AboutBox::Find(const std::string& name) {
    // Reuses the const search; casting const away is valid because this object is not const
    // itself.
    return const_cast<AboutLabel*>(static_cast<const AboutBox&>(*this).Find(name));
}

// Produces the finished box for one edition. The common texts are set first and act as defaults,
// which the switch then keeps, replaces, blanks or hides.
AboutBox MakeAboutBox(const EditionContext& ctx, int major, int minor, int revision) {
    AboutBox box = DesignedAboutBox();
    const Edition e = ctx.edition;
    auto profile = [e](const std::string& key) { return EditionProfileValue(e, key); };
    // Dereferences the search result at once, so it may be called only with names the design
    // contains.
    auto label = [&box](const std::string& name) -> AboutLabel& { return *box.Find(name); };

    // SetFormText: the caption and the one tagged label; every other label starts blank.
    box.caption = LoadEditionString(ctx, string_id::kAboutCaption);
    label("appLabel").text = LoadEditionString(ctx, string_id::kAboutProductName);
    label("versionLabel").text =
        "Version " + std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(revision);
    for (const char* name : {"appLabel", "versionLabel", "aboutSupportLabel"}) label(name).bold = true;

    label("phoneLabel(0)").text = "Tel: " + LoadEditionString(ctx, string_id::kSupportTelephone);
    label("webLabel(0)").text = WithoutHttpScheme(LoadEditionString(ctx, string_id::kHomePageAddress));
    label("webLabel(1)").text = LoadEditionString(ctx, string_id::kInfoMailAddress);
    box.logoImage.clear();
    if (e != Edition::Ravelle) box.windowIcon = profile("icon_image");

    auto addresses = [&](int last) {
        for (int i = 0; i < 7; ++i) {
            AboutLabel& l = label(Indexed("addressLabel", i));
            l.text = i <= last ? profile("about_address_" + std::to_string(i)) : "";
            l.visible = i <= last;
        }
    };
    // Only turns visibility off; a text set earlier stays in the label.
    auto hide = [&](std::initializer_list<const char*> names) {
        for (const char* n : names) label(n).visible = false;
    };
    // Hidden by default because they overlap other labels; only the Pendrake case shows them
    // again.
    for (int i = 0; i < 8; ++i) label(Indexed("address2Label", i)).visible = false;
    label("phoneLabel(1)").text = profile("about_fax");

    switch (e) {
        case Edition::Ravelle:
            box.logoImage = profile("about_logo_image");
            addresses(4);
            label("webLabel(2)").text = profile("about_general_email");
            label("aboutSupportLabel").text = "Support:";
            break;
        // Moves the whole design down by 1440 to make room for a large picture above the titles.
        case Edition::Ostrik: {
            box.logoImage = profile("about_logo_image");
            addresses(4);
            label("phoneLabel(1)").text = "";
            label("webLabel(2)").text = "";
            constexpr double down = 1440;
            // The logo is not part of this shift. Its place is worked out afterwards from the
            // moved title: 1080 + 1440 = 2520, and (2520 - 100 - 1320) / 2 puts its top at 550.
            // Computed before the loop, the result would be negative.
            for (AboutLabel& l : box.labels) l.rect.top += down;
            box.rule.top += down;
            box.ok.top += down;
            box.height += down;
            // The tall picture across the top, centred in the band above the title lines.
            box.logo = {kLeft, (label("appLabel").rect.top - 100 - 1320) / 2, kFullWidth, 1320};
            break;
        }
        // Sets the contact lines under the address in a single column, so the window has to grow.
        case Edition::Brunmoor:
            box.logoImage = profile("about_logo_image");
            addresses(5);
            label("phoneLabel(0)").text = profile("about_phone");
            label("webLabel(2)").text = profile("about_general_email");
            hide({"webLabel(1)"});
            label("aboutSupportLabel").text = "Support:";
            label("aboutSupportTelephoneLabel").text = profile("about_support_telephone");
            label("webLabel(3)").text = profile("about_helpdesk_url");
            StackAtLeft(box, {{"addressLabel(0)"}, {"addressLabel(1)"}, {"addressLabel(2)"}, {"addressLabel(3)"},
                              {"addressLabel(4)"}, {"addressLabel(5)"}, {"phoneLabel(0)"}, {"webLabel(0)"}, {"webLabel(2)"},
                              {"aboutSupportLabel", "aboutSupportTelephoneLabel"}, {"webLabel(3)"}});
            // The stack's eleventh row starts at Row(10) = 4140 and ends at 4365. The button moves
            // to 5120 and ends at 5495, within the new height of 5740.
            box.height += 440;
            box.ok.top += 380;
            break;
        case Edition::Tellwin:
            box.logoImage = profile("about_logo_image");
            addresses(6);
            label("phoneLabel(0)").text = profile("about_phone");
            label("webLabel(2)").text = profile("about_general_email");
            hide({"aboutSupportLabel", "aboutSupportTelephoneLabel", "webLabel(1)", "webLabel(3)"});
            // Ten rows end at 3900 + 225 = 4125, still above the OK button at 4740, so this
            // edition keeps the designed height.
            StackAtLeft(box, {{"addressLabel(0)"}, {"addressLabel(1)"}, {"addressLabel(2)"}, {"addressLabel(3)"},
                              {"addressLabel(4)"}, {"addressLabel(5)"}, {"addressLabel(6)"}, {"phoneLabel(0)"}, {"webLabel(0)"},
                              {"webLabel(2)"}});
            break;
        case Edition::Marrick:
            box.logoImage = profile("about_logo_image");
            addresses(6);
            label("phoneLabel(0)").text = profile("about_phone");
            label("webLabel(2)").text = profile("about_general_email");
            label("aboutSupportLabel").text = "Support:";
            // Replaces the general mail address set above; the label keeps number 1, so
            // AboutWebTarget still makes it a mail link.
            label("webLabel(1)").text = profile("about_support_email");
            hide({"aboutSupportTelephoneLabel"});
            StackAtLeft(box, {{"addressLabel(0)"}, {"addressLabel(1)"}, {"addressLabel(2)"}, {"addressLabel(3)"},
                              {"addressLabel(4)"}, {"addressLabel(5)"}, {"addressLabel(6)"}, {"phoneLabel(0)"}, {"webLabel(0)"},
                              {"webLabel(2)"}, {"aboutSupportLabel", "webLabel(1)"}});
            // Makes room for eleven rows: the button now spans 5040 to 5415 in a window 5540 high.
            box.height += 240;
            box.ok.top += 300;
            break;
        case Edition::Corvale:
            box.logoImage = profile("about_logo_image");
            addresses(6);
            label("phoneLabel(0)").text = profile("about_phone");
            label("webLabel(2)").text = "";
            // The title lines move up into the logo band; the logo takes their place below them.
            label("appLabel").rect.top = 180;
            label("versionLabel").rect.top = 420;
            // The version line ends at 420 + 225 = 645 and the logo covers 720 to 1520, so both
            // fit above the rule at 1620.
            box.logo = {kLeft, 720, 2400, 800};
            break;
        case Edition::Pendrake:
            box.logoImage = profile("about_logo_image");
            addresses(5);
            label("phoneLabel(0)").text = profile("about_phone");
            label("phoneLabel(1)").text = profile("about_fax");
            // Shows the second address block in the right column, undoing the hiding above.
            for (int i = 0; i < 8; ++i) {
                AboutLabel& l = label(Indexed("address2Label", i));
                l.text = profile("about_address2_" + std::to_string(i));
                l.visible = true;
            }
            // Blanked because address2Label(2) now occupies the same row 6.
            label("webLabel(1)").text = "";
            label("webLabel(2)").text = "";
            break;
    }
    return box;
}

std::string WithoutHttpScheme(const std::string& url) {
    static const std::string scheme = "http://";
    // Keeps the loop from reading past the end of a shorter text.
    if (url.size() < scheme.size()) return url;
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char may hold for non-ASCII text.
    for (std::size_t k = 0; k < scheme.size(); ++k)
        if (std::tolower(static_cast<unsigned char>(url[k])) != scheme[k]) return url;
    return url.substr(scheme.size());
}

// Turns a web label's number and text into what a click opens. Numbers 1 and 2 hold mail addresses
// and get "mailto:" in front, other numbers return the text as shown, and a blank label gives no
// target.
std::string AboutWebTarget(int index, const std::string& labelText) {
    if (labelText.empty()) return "";
    return index == 1 || index == 2 ? "mailto:" + labelText : labelText;
}

}  // namespace jx
