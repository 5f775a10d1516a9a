#pragma once
// The string-table ids the code names, each with the text it stands for in the default edition.
// Editions may word them differently; LoadEditionString gives the text of the running one.

namespace jx::string_id {

inline constexpr int kFilePrint = 1008;                // "&Print"
inline constexpr int kFileExit = 1009;                 // "E&xit"
inline constexpr int kHelpContents = 1014;             // "&Hexamon Help"
inline constexpr int kHelpHomepage = 1016;             // "Ravelle &Homepage"
inline constexpr int kHelpAbout = 1017;                // "&About Hexamon for Windows..."
inline constexpr int kAboutProductName = 1030;         // "Hexamon Vibration"
inline constexpr int kOpenDatafileTitle = 1034;        // "Open Datafile"
inline constexpr int kSaveDatafileTitle = 1036;        // "Save Datafile"
inline constexpr int kSettingsCaption = 1059;          // "Settings"
inline constexpr int kCancel = 1065;                   // "Cancel"
inline constexpr int kAboutCaption = 1067;             // "About Hexamon"
inline constexpr int kIdentifyingInstrument = 2005;    // "Identifying Instrument."
inline constexpr int kCompanyLogoFileTitle = 2167;     // "Company Logo File"
inline constexpr int kDownloadProgressCaption = 3001;  // "Download Progress"
inline constexpr int kInitialising = 3003;             // "Initialising..."
inline constexpr int kPdfReaderDownloadPage = 5001;    // "http://www.example.net/pdf-reader/download/"
inline constexpr int kHomePageAddress = 5002;          // "http://www.ravelle.example.com"
inline constexpr int kSupportTelephone = 5006;         // "+44 1632 960001"
inline constexpr int kInfoMailAddress = 5008;          // "info@ravelle.example.com"

}  // namespace jx::string_id
