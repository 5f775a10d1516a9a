/*
 * Shows a modal settings dialog whose values live in a SettingsDialog model, with the widgets
 * acting as a view of it. The constructor builds the four tab pages, hooks refresh() to the
 * model's changed callback and fills the controls once. User actions travel to the model, either
 * as a plain field write or as a call such as ModeChosen, and refresh() copies the model's state
 * back into the widgets. The syncing_ flag separates the two directions, so that signals raised by
 * a refresh are not taken for user input. Each way of closing ends in done(), which settles the
 * model and unhooks the callback before the window goes away.
 */
#include "ui/options_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/string_ids.h"
#include "ui/set_form_text.h"

namespace jx {
namespace {

// Reads the bytes as UTF-8, matching the toStdString() calls that carry edits back to the model.
QString Q(const std::string& s) { return QString::fromStdString(s); }

// A blue sample of a chart line, thin or thick, beside the width slider.
class LineSample : public QWidget {
public:
    LineSample(int thickness, QWidget* parent) : QWidget(parent), thickness_(thickness) { setFixedSize(36, 24); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // A flat cap ends the line exactly at its end points, so both samples run from x = 4 to x
        // = 32 in the 36-pixel box. A square cap would add half the pen width at each end and make
        // the thick sample longer than the thin one.
        p.setPen(QPen(QColor(0, 0, 255), thickness_, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(4, height() / 2.0), QPointF(width() - 4, height() / 2.0));
    }

private:
    int thickness_;
};

// Brings a combo box in line with the model's list, its index and its enabled state. The box emits
// currentIndexChanged along the way, so callers must hold syncing_ set.
void SetItems(QComboBox* box, const ListControl& l) {
    QStringList wanted;
    for (const auto& s : l.items) wanted << Q(s);
    QStringList have;
    for (int i = 0; i < box->count(); ++i) have << box->itemText(i);
    // The items are replaced only when the texts differ. clear() drops the current index to -1 and
    // addItems() then moves it to 0, so a needless rebuild would send out index changes that mean
    // nothing.
    if (have != wanted) {
        box->clear();
        box->addItems(wanted);
    }
    // Set after the rebuild, which has lost the earlier index. An index of -1 leaves the box with
    // nothing chosen.
    box->setCurrentIndex(l.index);
    box->setEnabled(l.enabled);
}

// The list widget counterpart; it applies items and index but does not touch the enabled state.
// Leaving equal items in place also keeps the scroll position when a refresh changes something
// else.
void SetItems(QListWidget* list, const ListControl& l) {
    QStringList wanted;
    for (const auto& s : l.items) wanted << Q(s);
    QStringList have;
    for (int i = 0; i < list->count(); ++i) have << list->item(i)->text();
    if (have != wanted) {
        list->clear();
        list->addItems(wanted);
    }
    // A negative index means no row is chosen. Both the highlight and the current row are cleared,
    // since Qt tracks the selection and the current item separately.
    if (l.index < 0) {
        list->clearSelection();
        list->setCurrentRow(-1);
    } else {
        list->setCurrentRow(l.index);
        list->scrollToItem(list->currentItem());
    }
}

// Writes only on a difference, because setText() moves the cursor to the end and drops the
// selection and undo history. A refresh that comes while the user is typing therefore leaves the
// box alone as long as the model holds the same text.
void SetText(QLineEdit* edit, const std::string& text) {
    if (edit->text() != Q(text)) edit->setText(Q(text));
}

// Makes one criterion box, named after its index: k = 3 gives "strCritValue(3)".
QLineEdit* CritBox(QWidget* parent, int k) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString("strCritValue(%1)").arg(k));
    e->setAlignment(Qt::AlignRight);
    e->setFixedWidth(90);
    return e;
}

}  // namespace

// The model is held by reference and must outlive the dialog. The order matters: pages first, then
// the callback and the first refresh, because refresh() dereferences the controls that the build
// functions create.
OptionsDialog::OptionsDialog(SettingsDialog& model, const EditionContext& ctx, QWidget* parent)
    : QDialog(parent), model_(model) {
    setObjectName("OptionsDialog");
    setProperty(kTagProperty, string_id::kSettingsCaption);
    setWindowTitle("Settings");
    setModal(true);
    // A fixed dialog border: a title and a close box, nothing to resize.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    tabOptions = new QTabWidget(this);
    tabOptions->setObjectName("tabOptions");
    tabOptions->addTab(buildGeneral(), "General");
    tabOptions->addTab(buildFields(), "Fields");
    tabOptions->addTab(buildDisplay(), "Display");
    tabOptions->addTab(buildCriteria(), "Criteria");
    // Connected after the pages are added, because adding the first page makes it current and
    // emits currentChanged(0). An earlier connection could overwrite the tab remembered in the
    // model before refresh() has read it.
    connect(tabOptions, &QTabWidget::currentChanged, this, [this](int i) {
        if (!syncing_) model_.selectedTab = i;
    });

    cmdOK = new QPushButton("OK", this);
    cmdOK->setObjectName("cmdOK");
    // Enter in a text box presses OK. Push buttons in a QDialog are auto-default, so a focused
    // Browse or Cancel button takes Enter instead.
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton("Cancel", this);
    cmdCancel->setObjectName("cmdCancel");
    cmdCancel->setProperty(kTagProperty, string_id::kCancel);
    // The model's OK() runs before accept(), while the changed callback is still hooked up.
    // accept() then reaches done() with Accepted, which skips the model's Cancel().
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        model_.OK();
        accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabOptions);
    layout->addLayout(buttons);
    // A fixed dialog border: the dialog keeps the size its contents need.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    const QIcon icon = parent ? parent->windowIcon() : QIcon();
    SetFormText(this, true, ctx, &icon);
    model_.changed = [this] { refresh(); };
    refresh();
}

// The page is created without a parent; addTab() in the constructor takes ownership. The same
// holds for the other build functions.
QWidget* OptionsDialog::buildGeneral() {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);

    auto* program = new QGroupBox("Program Options", page);
    auto* pf = new QFormLayout(program);
    cbGroupBy = new QComboBox(program);
    cbGroupBy->setObjectName("cbGroupBy");
    pf->addRow(new QLabel("Group Downloaded Data By:", program), cbGroupBy);
    connect(cbGroupBy, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!syncing_) model_.cbGroupBy.index = i;
    });
    v->addWidget(program);

    auto* company = new QGroupBox("Company Options", page);
    auto* cg = new QGridLayout(company);
    txtCompany = new QLineEdit(company);
    txtCompany->setObjectName("txtCompany");
    // Qt also applies the limit to text set by code, so a longer model value is shown cut off,
    // while the model keeps the full text until the user edits the box.
    txtCompany->setMaxLength(static_cast<int>(SettingsDialog::kCompanyMaxLength));
    txtLogo = new QLineEdit(company);
    txtLogo->setObjectName("txtLogo");
    cmdBrowse1 = new QPushButton("Browse", company);
    cmdBrowse1->setObjectName("cmdBrowse1");
    cg->addWidget(new QLabel("Company Name:", company), 0, 0);
    cg->addWidget(txtCompany, 0, 1, 1, 2);
    cg->addWidget(new QLabel("Logo File:", company), 1, 0);
    cg->addWidget(txtLogo, 1, 1);
    cg->addWidget(cmdBrowse1, 1, 2);
    // textEdited fires for user edits but not for setText(), so this handler needs no syncing_
    // check. The combo boxes, check boxes, slider and lists also signal changes made by code, and
    // their handlers do need it.
    connect(txtCompany, &QLineEdit::textEdited, this, [this](const QString& t) { model_.txtCompany = t.toStdString(); });
    connect(txtLogo, &QLineEdit::textEdited, this, [this](const QString& t) { model_.txtLogo = t.toStdString(); });
    connect(cmdBrowse1, &QPushButton::clicked, this, [this] { model_.BrowseLogoClicked(); });
    v->addWidget(company);

    auto* folders = new QGroupBox("Working Directories", page);
    auto* fg = new QGridLayout(folders);
    txtDataDir = new QLineEdit(folders);
    txtDataDir->setObjectName("txtDataDir");
    txtImageDir = new QLineEdit(folders);
    txtImageDir->setObjectName("txtImageDir");
    for (QLineEdit* e : {txtDataDir, txtImageDir}) {
        e->setMaxLength(static_cast<int>(SettingsDialog::kFolderMaxLength));
        e->setMinimumWidth(300);
        // Routes the boxes' focus events through eventFilter(), which tells the model which folder
        // box was entered.
        e->installEventFilter(this);
    }
    cmdBrowse2 = new QPushButton("Browse", folders);
    cmdBrowse2->setObjectName("cmdBrowse2");
    fg->addWidget(new QLabel("Files:", folders), 0, 0);
    fg->addWidget(txtDataDir, 0, 1);
    fg->addWidget(new QLabel("Images:", folders), 1, 0);
    fg->addWidget(txtImageDir, 1, 1);
    // One button spans both rows and serves both folders. Its click passes no folder, so what the
    // dialog tells the model about the choice is the focus report from eventFilter().
    fg->addWidget(cmdBrowse2, 0, 2, 2, 1, Qt::AlignVCenter);
    connect(txtDataDir, &QLineEdit::textEdited, this, [this](const QString& t) { model_.txtDataDir = t.toStdString(); });
    connect(txtImageDir, &QLineEdit::textEdited, this, [this](const QString& t) { model_.txtImageDir = t.toStdString(); });
    connect(cmdBrowse2, &QPushButton::clicked, this, [this] { model_.BrowseFoldersClicked(); });
    v->addWidget(folders);

    auto* registerBox = new QGroupBox("Register", page);
    auto* rf = new QFormLayout(registerBox);
    txtRegisterDatabase = new QLineEdit(registerBox);
    txtRegisterDatabase->setObjectName("txtRegisterDatabase");
    txtRegisterDatabase->setPlaceholderText("this computer's register; or postgresql://user@host:port/dbname");
    txtRegisterDatabase->setToolTip("The password of a PostgreSQL register comes from ~/.pgpass or PGPASSWORD.");
    chkAddDownloads = new QCheckBox("Add downloads to the register", registerBox);
    chkAddDownloads->setObjectName("chkAddDownloads");
    rf->addRow(new QLabel("Register Database:", registerBox), txtRegisterDatabase);
    rf->addRow(chkAddDownloads);
    // The model gets the trimmed text while the box keeps what was typed. If the two differ by
    // surrounding blanks, the next refresh() puts the trimmed form in the box.
    connect(txtRegisterDatabase, &QLineEdit::textEdited, this,
            [this](const QString& t) { model_.txtRegisterDatabase = t.trimmed().toStdString(); });
    connect(chkAddDownloads, &QCheckBox::toggled, this, [this](bool on) {
        if (!syncing_) model_.chkAddDownloads = on;
    });
    v->addWidget(registerBox);

    fraCommunication = new QGroupBox("Communication Options", page);
    fraCommunication->setObjectName("fraCommunication");
    auto* sf = new QFormLayout(fraCommunication);
    cbSerial = new QComboBox(fraCommunication);
    cbSerial->setObjectName("cbSerial");
    sf->addRow(new QLabel("Download from Serial Port:", fraCommunication), cbSerial);
    // An explicitly hidden child stays hidden when its page is shown, and the layout gives it no
    // space.
    fraCommunication->hide();  // the port is found by the scan; the frame is never shown
    v->addWidget(fraCommunication);
    v->addStretch(1);
    return page;
}

QWidget* OptionsDialog::buildFields() {
    auto* page = new QWidget;
    auto* g = new QGridLayout(page);
    cbMode = new QComboBox(page);
    cbMode->setObjectName("cbMode");
    cbFormat = new QComboBox(page);
    cbFormat->setObjectName("cbFormat");
    g->addWidget(new QLabel("Measurement Mode", page), 0, 0);
    g->addWidget(cbMode, 1, 0);
    g->addWidget(new QLabel("Data Format", page), 0, 2);
    g->addWidget(cbFormat, 1, 2);

    listAvailable = new QListWidget(page);
    listAvailable->setObjectName("listAvailable");
    listCurrent = new QListWidget(page);
    listCurrent->setObjectName("listCurrent");
    for (QListWidget* l : {listAvailable, listCurrent}) {
        l->setSelectionMode(QAbstractItemView::SingleSelection);
        l->setMinimumSize(190, 320);
    }
    g->addWidget(new QLabel("Available Fields", page), 2, 0);
    g->addWidget(listAvailable, 3, 0);
    g->addWidget(new QLabel("Current Fields", page), 2, 2);
    g->addWidget(listCurrent, 3, 2);

    auto* middle = new QVBoxLayout;
    cmdAdd = new QPushButton("Add >>", page);
    cmdAdd->setObjectName("cmdAdd");
    cmdRemove = new QPushButton("<< Remove", page);
    cmdRemove->setObjectName("cmdRemove");
    cmdMoveUp = new QPushButton("Move Up", page);
    cmdMoveUp->setObjectName("cmdMoveUp");
    cmdMoveDown = new QPushButton("Move Down", page);
    cmdMoveDown->setObjectName("cmdMoveDown");
    middle->addStretch(1);
    for (QPushButton* b : {cmdAdd, cmdRemove, cmdMoveUp, cmdMoveDown}) middle->addWidget(b);
    middle->addStretch(1);
    g->addLayout(middle, 3, 1);

    chkVS = new QCheckBox("Use Vector Sum to Calculate Exposure Points?", page);
    chkVS->setObjectName("chkVS");
    g->addWidget(chkVS, 4, 0, 1, 3);

    // Goes through a model method rather than a field write, so the model can react to the new
    // mode. The syncing_ check keeps a refresh from calling back into the model.
    connect(cbMode, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!syncing_) model_.ModeChosen(i);
    });
    connect(cbFormat, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!syncing_) model_.FormatChosen(i);
    });
    // Stores the chosen row in the model at once. The buttons below pass no row with their clicks,
    // so the model's index has to follow the selection.
    connect(listAvailable, &QListWidget::currentRowChanged, this, [this](int r) {
        if (!syncing_) model_.listAvailable.index = r;
    });
    connect(listCurrent, &QListWidget::currentRowChanged, this, [this](int r) {
        if (!syncing_) model_.listCurrent.index = r;
    });
    connect(cmdAdd, &QPushButton::clicked, this, [this] { model_.AddClicked(); });
    connect(cmdRemove, &QPushButton::clicked, this, [this] { model_.RemoveClicked(); });
    connect(cmdMoveUp, &QPushButton::clicked, this, [this] { model_.MoveUpClicked(); });
    connect(cmdMoveDown, &QPushButton::clicked, this, [this] { model_.MoveDownClicked(); });
    connect(chkVS, &QCheckBox::toggled, this, [this](bool on) {
        if (!syncing_) model_.chkVS = on;
    });
    return page;
}

QWidget* OptionsDialog::buildDisplay() {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    auto* frame = new QGroupBox("Graph Chart Options", page);
    auto* h = new QHBoxLayout(frame);
    sliderWidth = new QSlider(Qt::Horizontal, frame);
    sliderWidth->setObjectName("sliderWidth");
    // Set before the connection below, since narrowing the range can move the slider's value and
    // emit valueChanged. The model would otherwise receive a width that nobody chose.
    sliderWidth->setRange(SettingsDialog::kLineWidthMin, SettingsDialog::kLineWidthMax);
    sliderWidth->setPageStep(1);
    sliderWidth->setTickPosition(QSlider::TicksBelow);
    sliderWidth->setTickInterval(1);
    sliderWidth->setMinimumWidth(220);
    h->addWidget(new QLabel("Chart Line Width:", frame));
    h->addWidget(new LineSample(1, frame));
    h->addWidget(sliderWidth, 1);
    h->addWidget(new LineSample(SettingsDialog::kLineWidthMax, frame));
    connect(sliderWidth, &QSlider::valueChanged, this, [this](int w) {
        if (!syncing_) model_.sliderWidth = w;
    });
    v->addWidget(frame);
    v->addStretch(1);
    return page;
}

QWidget* OptionsDialog::buildCriteria() {
    auto* page = new QWidget;
    auto* g = new QGridLayout(page);

    auto* units = new QGroupBox("Units", page);
    auto* uf = new QFormLayout(units);
    cbDisplayUnits = new QComboBox(units);
    cbDisplayUnits->setObjectName("cbDisplayUnits");
    cbdBReferenceValue = new QComboBox(units);
    cbdBReferenceValue->setObjectName("cbdBReferenceValue");
    for (QComboBox* c : {cbDisplayUnits, cbdBReferenceValue}) {
        c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        c->setMinimumWidth(110);
    }
    uf->addRow(new QLabel("Display Units:", units), cbDisplayUnits);
    uf->addRow(new QLabel("dB Reference Value:", units), cbdBReferenceValue);
    connect(cbDisplayUnits, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!syncing_) model_.DisplayUnitsChosen(i);
    });
    connect(cbdBReferenceValue, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!syncing_) model_.ReferenceChosen(i);
    });

    // Builds a titled group with one box per caption and files the boxes in strCritValue from
    // firstBox upwards. The Custom group starts at 6, so its four captions take slots 6, 7, 8 and
    // 9; the groups before it take 0 to 1 and 2 to 5. The ranges must not overlap, and they must
    // match the order of the model's strCritValue.
    auto frame = [this, page](const QString& title, int firstBox, std::initializer_list<const char*> captions) {
        auto* box = new QGroupBox(title, page);
        auto* f = new QFormLayout(box);
        int k = firstBox;
        for (const char* caption : captions) {
            QLineEdit* e = CritBox(box, k);
            strCritValue[static_cast<std::size_t>(k)] = e;
            // k is captured by value, so each box keeps its own index although the loop goes on
            // counting.
            connect(e, &QLineEdit::textEdited, this, [this, k](const QString& t) {
                if (!syncing_) model_.CritValueEdited(k, t.toStdString());
            });
            f->addRow(new QLabel(caption, box), e);
            ++k;
        }
        return box;
    };
    QGroupBox* hav = frame("Hand Arm Vibration", 0, {"Action Value:", "Limit Value:"});
    fraWholeBody = frame("Whole Body Vibration", 2,
                         {"RMS Action Value:", "RMS Limit Value:", "VDV Action Value:", "VDV Limit Value:"});
    fraWholeBody->setObjectName("fraWholeBody");
    fraWholeBody->setEnabled(false);  // shown for reference; the whole-body values are not edited here
    fraCustom = frame("Custom", 6, {"RMS Action Value:", "RMS Limit Value:", "VDV Action Value:", "VDV Limit Value:"});
    fraCustom->setObjectName("fraCustom");

    g->addWidget(units, 0, 0);
    g->addWidget(hav, 0, 1);
    g->addWidget(fraWholeBody, 1, 0);
    g->addWidget(fraCustom, 1, 1);
    g->setRowStretch(2, 1);
    return page;
}

// Copies the whole model into the widgets. It may be called at any time between construction and
// done(), and it relies on the Set helpers to leave unchanged texts and lists alone.
void OptionsDialog::refresh() {
    // Set before the first widget is touched, as nearly every setter below can emit a signal. The
    // flag is a plain bool, not a counter, so a nested refresh() would clear it too early; the
    // guarded handlers avoid that by not calling the model while it is set.
    syncing_ = true;
    tabOptions->setCurrentIndex(model_.selectedTab);
    SetItems(cbGroupBy, model_.cbGroupBy);
    SetText(txtCompany, model_.txtCompany);
    SetText(txtRegisterDatabase, model_.txtRegisterDatabase);
    chkAddDownloads->setChecked(model_.chkAddDownloads);
    SetText(txtLogo, model_.txtLogo);
    SetText(txtDataDir, model_.txtDataDir);
    SetText(txtImageDir, model_.txtImageDir);
    SetItems(cbSerial, model_.cbSerial);
    SetItems(cbMode, model_.cbMode);
    SetItems(cbFormat, model_.cbFormat);
    SetItems(listAvailable, model_.listAvailable);
    SetItems(listCurrent, model_.listCurrent);
    chkVS->setChecked(model_.chkVS);
    chkVS->setVisible(model_.chkVSVisible);
    // The slider clamps the value to its range. The guard keeps a clamped value from flowing back,
    // so the model's own number stays until the user moves the slider.
    sliderWidth->setValue(model_.sliderWidth);
    SetItems(cbDisplayUnits, model_.cbDisplayUnits);
    SetItems(cbdBReferenceValue, model_.cbdBReferenceValue);
    // Goes through the slots by the dialog's array size, so buildCriteria() must have put a box in
    // each one and the model's array must be at least as long.
    for (std::size_t k = 0; k < strCritValue.size(); ++k) SetText(strCritValue[k], model_.strCritValue[k]);
    fraWholeBody->setVisible(model_.fraWholeBodyVisible);
    fraCustom->setVisible(model_.fraCustomVisible);
    syncing_ = false;
}

// Reports true when the image box gains focus and false for the data box. The report has to come
// on entry, because clicking the browse button can take the focus away from the box before the
// click is handled.
bool OptionsDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        if (watched == txtImageDir) model_.FolderBoxFocused(true);
        else if (watched == txtDataDir) model_.FolderBoxFocused(false);
    }
    // The event is passed on, not consumed, so the box still handles its own focus as usual.
    return QDialog::eventFilter(watched, event);
}

// The common end of accept() and reject(). After OK, r is Accepted and the model is left as OK()
// set it; Cancel, Escape and the close box arrive as Rejected and cancel the model, unless it
// already counts as closed.
void OptionsDialog::done(int r) {
    // Escape and the close box cancel as the Cancel button does.
    if (r != QDialog::Accepted && !model_.closed()) model_.Cancel();
    // The callback captures this dialog, and the model lives on after it. Leaving it set would let
    // a later change in the model call refresh() on a destroyed window.
    model_.changed = nullptr;
    QDialog::done(r);
}

// Blocks until the dialog closes, so the window can live on the stack. The result of exec() is not
// needed, because done() and the OK handler have already told the model how it ended.
void QtSettingsDialogRunner::ShowModal(SettingsDialog& dialog) {
    OptionsDialog window(dialog, ctx_, owner_);
    window.exec();
}

}  // namespace jx
