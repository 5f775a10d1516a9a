#pragma once
#include <QString>

#include "state/edition_context.h"

class QWidget;
class QIcon;

namespace jx {

// Names of the dynamic properties that carry string ids on designed windows.
inline constexpr const char* kTagProperty = "stringId";      // window or control tag
inline constexpr const char* kToolTipProperty = "tipId";     // tool tip number
inline constexpr const char* kTabTagsProperty = "tabIds";    // QTabWidget / QTabBar: QStringList of tags
inline constexpr const char* kTabTipsProperty = "tabTipIds"; // QTabWidget / QTabBar: QStringList of tool tip ids
inline constexpr const char* kHeaderTagsProperty = "headerIds";  // list views: QStringList of column tags

// A designed menu caption: the string id, which SetFormText replaces by its text.
inline QString IdCaption(int id) { return QString::number(id); }

// Fills a window's texts from the string table; each failure only skips its own control.
void SetFormText(QWidget* window, bool useAppIcon, const EditionContext& ctx, const QIcon* appIcon);

}  // namespace jx
