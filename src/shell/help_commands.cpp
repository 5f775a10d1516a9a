/*
 * Turns the edition's profile values into paths and addresses and opens them through the shell,
 * the help viewer or a message box. Paths are built by InFolder, which brings both parts to "/"
 * notation. Web pages and the manual go through OpenTarget, where an empty target falls back to
 * the edition's home page.
 */
#include "shell/help_commands.h"

#include <algorithm>
#include <cctype>

#include "app/string_ids.h"
#include "app/edition_profile.h"
#include "app/string_table.h"

namespace jx {
namespace {

std::string Slashes(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// Joins with exactly one "/" between the parts when rest has at most one leading slash: "C:\App\"
// and "Docs\m.pdf" give "C:/App/Docs/m.pdf".
std::string InFolder(const std::string& folder, std::string rest) {
    rest = Slashes(std::move(rest));
    std::string base = Slashes(folder);
    while (!base.empty() && base.back() == '/') base.pop_back();
    if (rest.empty() || rest.front() != '/') base += '/';
    return base + rest;
}

bool EndsWithNoCase(const std::string& s, const std::string& tail) {
    // Without this check a tail longer than s would start the comparison before the beginning of
    // s.
    if (s.size() < tail.size()) return false;
    return std::equal(tail.begin(), tail.end(), s.end() - static_cast<std::ptrdiff_t>(tail.size()), [](char a, char b) {
        // The casts matter because tolower is undefined for negative char values.
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

}  // namespace

std::string HelpContentsPage(const EditionContext& edition, const std::string& programFolder) {
    std::string file = EditionProfileValue(edition.edition, "help_file");
    if (file.empty()) return "";
    // Drops the four characters of ".chm", so "Guide.CHM" leads to "Guide/index.html"; a name
    // without that ending is used whole.
    if (EndsWithNoCase(file, ".chm")) file.resize(file.size() - 4);
    return InFolder(programFolder, file + "/index.html");
}

std::string ManualFile(const EditionContext& edition, const std::string& programFolder) {
    return InFolder(programFolder, EditionProfileValue(edition.edition, "manual_path"));
}

void OpenTarget(const HelpContext& ctx, const std::string& target) {
    ctx.shell.ShellOpen(target.empty() ? ctx.edition.HomePageUrl : target);
}

bool PdfReaderInstalled(const HelpContext& ctx) { return ctx.shell.PdfReaderRegistered(); }

// Answering Yes opens the download page instead of the manual. Answering No still tries the
// manual, since another program may be able to show it.
void OpenManual(const HelpContext& ctx) {
    if (!PdfReaderInstalled(ctx) &&
        ctx.prompts.MsgBox("Install Adobe Reader?", MsgYesNo | MsgQuestion, "Adobe Reader not found") == AnswerYes) {
        OpenTarget(ctx, LoadEditionString(ctx.edition, string_id::kPdfReaderDownloadPage));
        return;
    }
    OpenTarget(ctx, ManualFile(ctx.edition, ctx.programFolder));
}

void mnuHelpContents_Click(const HelpContext& ctx, const std::string& mainCaption) {
    const std::string page = HelpContentsPage(ctx.edition, ctx.programFolder);
    // The empty page is tested first, so the viewer is not called for an edition without help.
    if (page.empty() || !ctx.help.ShowContents(page))
        ctx.prompts.MsgBox("Unable to display  help.", MsgOkOnly | MsgInformation, mainCaption);
}

void mnuHelpConnect_Click(const HelpContext& ctx) { OpenTarget(ctx, ""); }

void ProductsPictureClicked(const HelpContext& ctx) {
    // Ravelle and Ostrik show their home page; the others have a products page of their own.
    OpenTarget(ctx, EditionProfileValue(ctx.edition.edition, "products_url"));
}

}  // namespace jx
