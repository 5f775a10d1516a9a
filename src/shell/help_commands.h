#pragma once
// The Help menu's commands and the home page's manual and products pictures: the edition's help
// set, its PDF manual and its web pages.
#include <string>

#include "platform/help_viewer.h"
#include "platform/prompts.h"
#include "platform/shell.h"
#include "state/edition_context.h"

namespace jx {

struct HelpContext {
    const EditionContext& edition;
    std::string programFolder;  // without a trailing separator
    Shell& shell;
    HelpViewer& help;
    Prompts& prompts;
};

// The contents page of the edition's help set: the help file's name without ".chm", as a folder
// beside the program ("JentrixHelpFile/index.html"); "" when the edition has no help file.
std::string HelpContentsPage(const EditionContext& edition, const std::string& programFolder);
// The edition's manual: the program's folder followed by the manual path, in "/" notation.
std::string ManualFile(const EditionContext& edition, const std::string& programFolder);

// An empty target means the edition's home page.
void OpenTarget(const HelpContext& ctx, const std::string& target);
bool PdfReaderInstalled(const HelpContext& ctx);
void OpenManual(const HelpContext& ctx);

// mainCaption titles the message shown when there is no help to show.
void mnuHelpContents_Click(const HelpContext& ctx, const std::string& mainCaption);
void mnuHelpConnect_Click(const HelpContext& ctx);
// The home page's products picture of the running edition.
void ProductsPictureClicked(const HelpContext& ctx);

}  // namespace jx
