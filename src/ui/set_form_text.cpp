/*
 * Replaces the string ids on a designed window by texts from the edition's string table. Menu
 * items and toolbar buttons carry the id in their visible text or tool tip; other widgets carry it
 * in dynamic properties. SetFormText handles the title, the icon and the widgets below the window,
 * while SetFormTextOfPart handles one part and takes just the title and font from the window. Both
 * go through FillControls, which walks the list and leaves the choice by widget type to
 * FillControl.
 */
#include "ui/set_form_text.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVariant>
#include <cmath>

#include "app/locale_numbers.h"
#include "app/string_table.h"

namespace jx {
namespace {

// " 120 " gives 120; "File" and an empty text give false. A failed toInt sets `id` to 0, so
// callers must go by the result and not by `id`.
bool IntegerText(const QString& s, int& id) {
    bool ok = false;
    id = s.trimmed().toInt(&ok);
    return ok && !s.trimmed().isEmpty();
}

QString Str(const EditionContext& ctx, int id) { return QString::fromStdString(LoadEditionString(ctx, id)); }

// A tag read the locale way and rounded; 0 when it is no positive number.
int TagNumber(const EditionContext& ctx, const QVariant& tag) {
    if (!tag.isValid()) return 0;
    const double v = LocaleVal(ctx, tag.toString().toStdString());
    const long r = std::lround(v);
    // lround takes halves away from zero: 12.5 becomes 13, while 0.4 becomes 0 and counts as no
    // tag. 32767 is the largest id kept, so 40000 gives 0 as well.
    return r > 0 && r < 32768 ? static_cast<int>(r) : 0;
}

// Goes down into submenus. An item whose text is no number, such as a separator's empty text,
// keeps it.
void FillMenu(QMenu* menu, const EditionContext& ctx) {
    for (QAction* a : menu->actions()) {
        int id = 0;
        if (IntegerText(a->text(), id)) a->setText(Str(ctx, id));
        if (a->menu()) FillMenu(a->menu(), ctx);
    }
}

// The first matching type wins and returns. Labels, tab widgets, toolbars and trees therefore
// never reach the general tag and tool tip handling at the end.
void FillControl(QWidget* w, const QString& caption, const EditionContext& ctx) {
    const QVariant tag = w->property(kTagProperty);
    if (auto* label = qobject_cast<QLabel*>(w)) {
        if (caption == "Settings") return;
        // A label without a tag is emptied, whereas a button or group box without one keeps its
        // text. Text that code puts into an untagged label must be set after this has run, except
        // in the window titled "Settings".
        label->setText(tag.isValid() && !tag.toString().isEmpty() ? Str(ctx, tag.toInt()) : QString());
        return;
    }
    if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
        const QStringList tags = w->property(kTabTagsProperty).toStringList();
        const QStringList tips = w->property(kTabTipsProperty).toStringList();
        for (int i = 0; i < tabs->count(); ++i) {
            int id = 0;
            // The id lists may be shorter than the tab count, and an entry that is no number
            // leaves its tab unchanged.
            if (i < tags.size() && IntegerText(tags[i], id)) tabs->setTabText(i, Str(ctx, id));
            if (i < tips.size() && IntegerText(tips[i], id)) tabs->setTabToolTip(i, Str(ctx, id));
        }
        return;
    }
    if (auto* bar = qobject_cast<QToolBar*>(w)) {
        for (QAction* a : bar->actions()) {
            int id = 0;
            if (IntegerText(a->toolTip(), id)) a->setToolTip(Str(ctx, id));
        }
        return;
    }
    if (auto* list = qobject_cast<QTreeWidget*>(w)) {
        const QStringList tags = w->property(kHeaderTagsProperty).toStringList();
        for (int i = 0; i < tags.size() && i < list->columnCount(); ++i) {
            int id = 0;
            if (IntegerText(tags[i], id)) list->headerItem()->setText(i, Str(ctx, id));
        }
        return;
    }
    if (const int id = TagNumber(ctx, tag); id > 0) {
        if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(Str(ctx, id));
        else if (auto* g = qobject_cast<QGroupBox*>(w)) g->setTitle(Str(ctx, id));
    }
    if (const int tip = TagNumber(ctx, w->property(kToolTipProperty)); tip > 0) w->setToolTip(Str(ctx, tip));
}

void FillControls(const QWidget* window, const QList<QWidget*>& controls, const EditionContext& ctx) {
    int id = 0;
    const QString caption = window->windowTitle();
    const QFont windowFont = window->font();
    for (QWidget* w : controls) {
        if (auto* menuBar = qobject_cast<QMenuBar*>(w)) {
            for (QAction* a : menuBar->actions()) {
                if (IntegerText(a->text(), id)) a->setText(Str(ctx, id));
                if (a->menu()) FillMenu(a->menu(), ctx);
            }
            continue;
        }
        if (qobject_cast<QMenu*>(w)) continue;  // reached through the menu bar
        // Family and boldness follow the window; the size and the other font attributes stay as
        // the control has them.
        QFont f = w->font();
        f.setFamily(windowFont.family());
        f.setBold(windowFont.bold());
        w->setFont(f);
        FillControl(w, caption, ctx);
    }
}

}  // namespace

// The title is set first because FillControls reads it back as the caption that FillControl
// compares with "Settings".
void SetFormText(QWidget* window, bool useAppIcon, const EditionContext& ctx, const QIcon* appIcon) {
    int id = 0;
    const QVariant tag = window->property(kTagProperty);
    if (tag.isValid() && IntegerText(tag.toString(), id)) window->setWindowTitle(Str(ctx, id));
    if (useAppIcon && appIcon) window->setWindowIcon(*appIcon);
    FillControls(window, window->findChildren<QWidget*>(), ctx);
}

void SetFormTextOfPart(const QWidget* window, QWidget* part, const EditionContext& ctx) {
    // findChildren does not return the part itself, hence the prepend. The window's title should
    // already hold its final text, since it serves as the caption here too.
    QList<QWidget*> controls = part->findChildren<QWidget*>();
    controls.prepend(part);
    FillControls(window, controls, ctx);
}

}  // namespace jx
