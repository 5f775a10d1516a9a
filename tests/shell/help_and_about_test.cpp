// The Help menu, the manual and products pictures and the about box, against a recording shell.
#include <gtest/gtest.h>

#include "app/edition_profile.h"
#include "app/string_table.h"
#include "shell/about_box.h"
#include "shell/help_commands.h"
#include "support/recording_shell.h"
#include "support/scripted_prompts.h"

using namespace jx;

namespace {

// Holds everything a help command touches, so a test reads the outcome from the recorders after
// the call. The contexts it hands out work on these members, so the fixture has to stay alive
// while a context is in use.
struct HelpFixture {
    // The home page address depends on the edition, so it is loaded only after the context has
    // been built for the product.
    explicit HelpFixture(const std::string& product) : edition(MakeEditionContext(product)) {
        edition.HomePageUrl = LoadEditionString(edition, 5002);
    }
    // Repeated calls share the same recorders: two OpenManual calls through two contexts leave two
    // entries in shell.opened, in call order.
    HelpContext Context() { return {edition, "/opt/jentrix", shell, help, prompts}; }
    EditionContext edition;
    test::RecordingShell shell;
    test::RecordingHelpViewer help;
    test::ScriptedPrompts prompts;
};

}  // namespace

TEST(HelpCommands, CorvaleOpensItsOwnHelpSetAndManual) {
    HelpFixture f("Jentrix");
    EXPECT_EQ(HelpContentsPage(f.edition, "/opt/jentrix"), "/opt/jentrix/JentrixHelpFile/index.html");
    // Here the install folder ends in a slash and in the line before it does not; both must join
    // with exactly one slash.
    EXPECT_EQ(ManualFile(f.edition, "/opt/jentrix/"), "/opt/jentrix/manuals/JentrixUserManual.pdf");
    // The viewer only finds pages listed in present, so the page is registered before the click;
    // without it the click would take the message box path.
    f.help.present.insert("/opt/jentrix/JentrixHelpFile/index.html");
    mnuHelpContents_Click(f.Context(), "Corvale Jentrix");
    EXPECT_EQ(f.help.shown, std::vector<std::string>{"/opt/jentrix/JentrixHelpFile/index.html"});
    OpenManual(f.Context());
    EXPECT_EQ(f.shell.opened, std::vector<std::string>{"/opt/jentrix/manuals/JentrixUserManual.pdf"});
    // An empty list proves that neither the missing-help message nor the question about the PDF
    // reader came up on the way.
    EXPECT_TRUE(f.prompts.shown.empty());
}

TEST(HelpCommands, EveryEditionHasAHelpSetAndAManualOfItsName) {
    // The help folder cannot be derived from the product name: four of these products share
    // hexamonpro, while Brunmoor_Hexamon has a folder called Hexamon. Letter case counts in these
    // paths.
    const std::pair<const char*, const char*> expected[] = {
        {"Hexamon", "/p/hexamonpro/index.html"},          {"Ostrik_Hexamon", "/p/hexamonpro/index.html"},
        {"Brunmoor_Hexamon", "/p/Hexamon/index.html"},    {"Tellwin_Hexamon", "/p/hexamonpro/index.html"},
        {"Marrick_Hexamon", "/p/hexamonpro/index.html"},  {"Larkspan", "/p/Larkspan/index.html"}};
    for (const auto& [product, page] : expected)
        EXPECT_EQ(HelpContentsPage(MakeEditionContext(product), "/p"), page) << product;
    // Manual names follow no common pattern either. This one has a space before UserManual, the
    // Jentrix one has none, and the Brunmoor one is just Hexamon.pdf.
    EXPECT_EQ(ManualFile(MakeEditionContext("Larkspan"), "/p"), "/p/manuals/Larkspan UserManual.pdf");
    EXPECT_EQ(ManualFile(MakeEditionContext("Brunmoor_Hexamon"), "/p"), "/p/manuals/Hexamon.pdf");
}

TEST(HelpCommands, AMissingHelpSetIsReportedWithTheMainCaption) {
    HelpFixture f("Larkspan");
    // The expected text has two spaces before "help", and the prompt is compared exactly further
    // down, so tidying the message in one place breaks the test.
    f.prompts.ExpectMsgBox("Unable to display  help.");
    mnuHelpContents_Click(f.Context(), "Larkspan - survey.cd5");
    ASSERT_EQ(f.prompts.shown.size(), 1u);
    EXPECT_EQ(f.prompts.shown[0].prompt, "Unable to display  help.");
    EXPECT_EQ(f.prompts.shown[0].style, MsgOkOnly | MsgInformation);
    // The title is the caption passed to the click, including the open file's name, and not a name
    // looked up from the edition.
    EXPECT_EQ(f.prompts.shown[0].title, "Larkspan - survey.cd5");
    f.prompts.VerifyAllAsked();
}

TEST(HelpCommands, WithoutAPdfReaderNoStillOpensTheManualAndYesTheDownloadPage) {
    HelpFixture f("Jentrix");
    // With no reader present, OpenManual asks first. Either answer opens something: No goes on to
    // the manual itself, Yes opens the address in edition string 5001 instead of the manual.
    f.shell.pdfReader = false;
    f.prompts.ExpectMsgBox("Install Adobe Reader?", AnswerNo);
    OpenManual(f.Context());
    f.prompts.ExpectMsgBox("Install Adobe Reader?", AnswerYes);
    OpenManual(f.Context());
    // One entry per call shows that Yes does not open the manual as well as the download page.
    EXPECT_EQ(f.shell.opened, (std::vector<std::string>{"/opt/jentrix/manuals/JentrixUserManual.pdf",
                                                       LoadEditionString(f.edition, 5001)}));
    EXPECT_EQ(f.prompts.shown[0].style, MsgYesNo | MsgQuestion);
    EXPECT_EQ(f.prompts.shown[0].title, "Adobe Reader not found");
    f.prompts.VerifyAllAsked();
}

TEST(HelpCommands, WebPageAndProductsPictureOpenTheEditionsAddresses) {
    HelpFixture corvale("Jentrix");
    mnuHelpConnect_Click(corvale.Context());
    // An empty target falls back to the edition's home page, which is why the same address is
    // expected twice.
    OpenTarget(corvale.Context(), "");
    EXPECT_EQ(corvale.shell.opened, (std::vector<std::string>{"http://www.corvale.example.net",
                                                             "http://www.corvale.example.net"}));
    // Each edition gets its own fixture, so the addresses opened by one cannot mix with those of
    // another.
    HelpFixture ostrik("Ostrik_Hexamon");
    ProductsPictureClicked(ostrik.Context());
    HelpFixture marrick("Marrick_Hexamon");
    ProductsPictureClicked(marrick.Context());
    EXPECT_EQ(ostrik.shell.opened, std::vector<std::string>{"http://www.ostrik.example.com"});
    // The products picture may lead to a page below the site's root, as here, or to the root
    // itself, as for Ostrik.
    EXPECT_EQ(marrick.shell.opened, std::vector<std::string>{"http://www.marrick.example.org/products"});
}

TEST(AboutBox, ShowsTheVersionAndTheWebAddressWithoutItsScheme) {
    EditionContext ctx = MakeEditionContext("Jentrix");
    const AboutBox box = MakeAboutBox(ctx, 4, 5, 1);
    EXPECT_EQ(box.Find("versionLabel")->text, "Version 4.5.1");
    EXPECT_TRUE(box.Find("versionLabel")->bold);
    // The label carries the extra word Vibration, while the caption uses the shorter product name,
    // so the two texts cannot be built from one string unchanged.
    EXPECT_EQ(box.Find("appLabel")->text, "Corvale Jentrix Vibration");
    EXPECT_EQ(box.caption, "About Corvale Jentrix");
    EXPECT_EQ(box.Find("webLabel(0)")->text, "www.corvale.example.net");
    EXPECT_EQ(box.width, 5715);
}

TEST(AboutBox, AnUpperCaseSchemeIsRemovedToo) {
    EXPECT_EQ(MakeAboutBox(MakeEditionContext("Hexamon"), 1, 0, 0).Find("webLabel(0)")->text, "www.ravelle.example.com");
    // Only the match on the scheme ignores case; what follows is returned with its capitals
    // intact.
    EXPECT_EQ(WithoutHttpScheme("HTTP://WWW.X.EXAMPLE"), "WWW.X.EXAMPLE");
    EXPECT_EQ(WithoutHttpScheme("Http://x.example/a"), "x.example/a");
    EXPECT_EQ(WithoutHttpScheme("https://x.example"), "https://x.example");
    EXPECT_EQ(WithoutHttpScheme("www.x.example"), "www.x.example");
}

TEST(AboutBox, MailAndWebLabelsOpenTheRightTargets) {
    // The label's index decides the kind of target: 0 and 3 are web addresses and pass through
    // unchanged, 1 and 2 are mail addresses and get the "mailto:" prefix.
    EXPECT_EQ(AboutWebTarget(0, "www.corvale.example.net"), "www.corvale.example.net");
    EXPECT_EQ(AboutWebTarget(3, "http://helpdesk.example.org"), "http://helpdesk.example.org");
    EXPECT_EQ(AboutWebTarget(1, "support@example.org"), "mailto:support@example.org");
    EXPECT_EQ(AboutWebTarget(2, "sales@example.org"), "mailto:sales@example.org");
    EXPECT_EQ(AboutWebTarget(2, ""), "");  // a blank label opens nothing
}

TEST(AboutBox, EachEditionShowsItsOwnLabelsAndLayout) {
    // heightGrowth and okMove are distances from the Hexamon box, not absolute sizes. The flags
    // stacked and secondOffice state whether the phone label shares the address column's left edge
    // and whether the second address block shows.
    struct Case {
        const char* product;
        int addressLines;
        double heightGrowth, okMove;
        bool stacked, secondOffice;
    };
    const Case cases[] = {{"Hexamon", 5, 0, 0, false, false},          {"Ostrik_Hexamon", 5, 1440, 1440, false, false},
                          {"Brunmoor_Hexamon", 6, 440, 380, true, false}, {"Tellwin_Hexamon", 7, 0, 0, true, false},
                          {"Marrick_Hexamon", 7, 240, 300, true, false},  {"Jentrix", 7, 0, 0, false, false},
                          {"Larkspan", 6, 0, 0, false, true}};
    // The Hexamon box is the yardstick for the other rows, so its own row must give 0 and 0. A
    // change to its layout shifts the differences of the other editions too.
    const AboutBox designed = MakeAboutBox(MakeEditionContext("Hexamon"), 1, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.product);
        const EditionContext ctx = MakeEditionContext(c.product);
        const AboutBox box = MakeAboutBox(ctx, 1, 0, 0);
        // All seven address labels exist in every edition, and unused ones are hidden rather than
        // left out. With five lines, labels 0 to 4 must be visible and filled, while 5 and 6 must
        // be hidden.
        for (int i = 0; i < 7; ++i) {
            const AboutLabel* l = box.Find("addressLabel(" + std::to_string(i) + ")");
            EXPECT_EQ(l->visible, i < c.addressLines) << i;
            if (i < c.addressLines) {
                EXPECT_FALSE(l->text.empty()) << i;
            }
        }
        EXPECT_EQ(box.height - designed.height, c.heightGrowth);
        // The button need not move as far as the box grows. Brunmoor grows by 440 and moves OK by
        // 380, leaving 60 more below it; Marrick grows by 240 and moves it by 300, leaving 60
        // less.
        EXPECT_EQ(box.ok.top - designed.ok.top, c.okMove);
        EXPECT_EQ(box.Find("phoneLabel(0)")->rect.left == box.Find("addressLabel(0)")->rect.left, c.stacked);
        EXPECT_EQ(box.Find("address2Label(0)")->visible, c.secondOffice);
        EXPECT_FALSE(box.logoImage.empty());
        // Ravelle is the one edition without a window icon of its own; each other row must supply
        // one.
        EXPECT_EQ(box.windowIcon.empty(), ctx.edition == Edition::Ravelle);
        // The link flag is set even on labels an edition hides or leaves blank, such as Brunmoor's
        // hidden webLabel(1).
        for (const char* link : {"webLabel(0)", "webLabel(1)", "webLabel(2)", "webLabel(3)"}) EXPECT_TRUE(box.Find(link)->link);
    }
    const AboutBox ravelle = MakeAboutBox(MakeEditionContext("Hexamon"), 1, 0, 0);
    EXPECT_EQ(ravelle.Find("aboutSupportLabel")->text, "Support:");
    EXPECT_EQ(ravelle.Find("webLabel(1)")->text, "info@ravelle.example.com");
    EXPECT_EQ(ravelle.Find("webLabel(2)")->text, "sales@ravelle.example.com");
    EXPECT_EQ(ravelle.Find("phoneLabel(0)")->text, "Tel: +44 1632 960001");

    const AboutBox ostrik = MakeAboutBox(MakeEditionContext("Ostrik_Hexamon"), 1, 0, 0);
    // The label drops by the same 1440 that the box grows and the button moves, which leaves room
    // for the logo above the text.
    EXPECT_EQ(ostrik.Find("appLabel")->rect.top - ravelle.Find("appLabel")->rect.top, 1440);
    // A missing fax number or mail address can show as an empty text, where other editions hide
    // the label instead. Both forms are in use, so they are checked differently.
    EXPECT_EQ(ostrik.Find("phoneLabel(1)")->text, "");
    EXPECT_EQ(ostrik.Find("webLabel(2)")->text, "");
    EXPECT_LT(ostrik.logo.top, ostrik.Find("appLabel")->rect.top);

    const AboutBox brunmoor = MakeAboutBox(MakeEditionContext("Brunmoor_Hexamon"), 1, 0, 0);
    EXPECT_FALSE(brunmoor.Find("webLabel(1)")->visible);
    EXPECT_EQ(brunmoor.Find("aboutSupportTelephoneLabel")->text, "+44 1632 960203");
    EXPECT_EQ(brunmoor.Find("webLabel(3)")->text, "http://helpdesk.brunmoor.example.org");
    EXPECT_GT(brunmoor.Find("webLabel(3)")->rect.top, brunmoor.Find("webLabel(2)")->rect.top);

    const AboutBox tellwin = MakeAboutBox(MakeEditionContext("Tellwin_Hexamon"), 1, 0, 0);
    for (const char* hidden : {"aboutSupportLabel", "aboutSupportTelephoneLabel", "webLabel(1)"})
        EXPECT_FALSE(tellwin.Find(hidden)->visible) << hidden;

    const AboutBox marrick = MakeAboutBox(MakeEditionContext("Marrick_Hexamon"), 1, 0, 0);
    EXPECT_EQ(marrick.Find("webLabel(1)")->text, "support@marrick.example.org");
    EXPECT_FALSE(marrick.Find("aboutSupportTelephoneLabel")->visible);

    const AboutBox corvale = MakeAboutBox(MakeEditionContext("Jentrix"), 1, 0, 0);
    EXPECT_LT(corvale.Find("appLabel")->rect.top, ravelle.Find("appLabel")->rect.top);
    // Here the logo sits below the version line and the text moves up, the reverse of the Ostrik
    // arrangement.
    EXPECT_GT(corvale.logo.top, corvale.Find("versionLabel")->rect.top);
    EXPECT_EQ(corvale.Find("webLabel(2)")->text, "");
    EXPECT_EQ(corvale.Find("phoneLabel(0)")->text, "Tel: +44 1632 960006");

    const AboutBox pendrake = MakeAboutBox(MakeEditionContext("Larkspan"), 1, 0, 0);
    EXPECT_EQ(pendrake.Find("phoneLabel(1)")->text, "Fax: +44 1632 960107");
    EXPECT_EQ(pendrake.Find("address2Label(7)")->text, "Email: office@pendrake.example.net");
    EXPECT_EQ(pendrake.Find("webLabel(1)")->text, "");
    EXPECT_EQ(pendrake.Find("webLabel(2)")->text, "");
}
